#pragma once
// Transform: an object's place in the hierarchy and its pose. Local pose is stored; the world
// pose is derived through the parents. Metres, degrees in Euler angles (applied Z, then X, then
// Y), a left-handed frame with X right, Y up and Z forward.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace sf {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return _owner; }

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// The world scale, ignoring shear.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorld() const;
    /// Kept until the pose changes: a ragdoll's bones are placed in world space one after
    /// another, and siblings ask it of the same parent in turn.
    const glm::mat4& WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(WorldToLocal() * glm::vec4(p, 1)); }
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    /// Turns about the object's own axes by Euler degrees.
    void Rotate(const glm::vec3& degrees);
    /// Turns so that Forward points at target (world), keeping up as near as it can.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    Transform* Parent() const { return _parent; }
    /// Re-parents; by default the world pose stays as it was. Null makes it a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    /// Finds a descendant by a path of names ("Arm/Hand"); null if absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* Root();

    /// Watching: whoever keeps a copy of an object's world pose (physics) watches its transform,
    /// and a watched transform joins the list of moved ones when it or an ancestor changes (once
    /// until the list is taken), so the copies are brought up to date from what moved only.
    /// Watches are counted: each Watch(true) is undone by one Watch(false).
    void Watch(bool on);
    /// Puts a watched transform on the moved list without moving it: something else its watchers
    /// copy changed (the object's layer).
    void Touch();
    /// Hands over the watched transforms that moved since the last call, in the order they moved.
    static void TakeMoved(std::vector<Transform*>& out);
    /// Whether a watched transform moved since the last TakeMoved: physics asks before every
    /// ray and move, and mostly nothing has.
    static bool AnyMoved();
    /// Takes the transform off the moved list when its one watcher has just copied the pose it
    /// has now (physics, writing a simulated body's pose back): the next sync has nothing to do
    /// for it, and a later move puts it back on the list.
    void Settled();

    /// Euler helpers, Z then X then Y, degrees.
    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void QueueMoved();

    GameObject* _owner;
    Transform* _parent = nullptr;
    glm::vec3 _localPosition{0.f};
    glm::quat _localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 _localScale{1.f};
    mutable glm::mat4 _world{1.f};
    mutable glm::mat4 _worldInverse{1.f};
    mutable bool _dirty = true;
    mutable bool _inverseKept = false;  // _worldInverse is the inverse of _world
    int _watchers = 0;
    int _movedSlot = -1;  // index in the moved list while on it
};

}  // namespace sf
