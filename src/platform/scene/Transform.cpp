/*
 * Stores each node's local pose and derives its world matrix on demand, caching it until the node
 * or an ancestor changes. Local setters mark the subtree dirty, and LocalToWorld rebuilds through
 * the parent chain at the next read. World-space setters convert into the parent's space and go
 * through the local ones, so they share the same change check. Watched transforms also enter one
 * moved list shared by the whole process, which TakeMoved hands over and empties.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstring>

namespace sf {

glm::quat Transform::FromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector, z turns first, then x, then y; ToEuler depends on this order.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Inverse of FromEuler (R = Ry * Rx * Rz).
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would give NaN.
    sx = glm::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and y
        // carries both: (90, 30, 10) reads back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.f;
        // A tiny negative angle plus 360 can round to exactly 360, which this folds back to 0.
        if (deg[i] >= 360.f) deg[i] -= 360.f;
    }
    return deg;
}

namespace {
// Never freed: transforms of objects still alive at exit leave it in their destructors.
std::vector<Transform*>& Moved() {
    static auto* moved = new std::vector<Transform*>();
    return *moved;
}
}  // namespace

Transform::~Transform() {
    // The slot is nulled rather than erased, because the other queued transforms remember their
    // positions by index.
    if (_movedSlot >= 0) Moved()[size_t(_movedSlot)] = nullptr;
}

// A count, not a flag: each Watch(true) needs its own Watch(false).
void Transform::Watch(bool on) { _watchers += on ? 1 : -1; }

void Transform::Touch() {
    if (_watchers > 0) QueueMoved();
}

void Transform::QueueMoved() {
    if (_movedSlot >= 0) return;
    _movedSlot = int(Moved().size());
    Moved().push_back(this);
}

// Can be true when only nulled slots remain, since the list shrinks only in TakeMoved.
bool Transform::AnyMoved() { return !Moved().empty(); }

void Transform::Settled() {
    // Leaves the queue only if the sole watcher has nothing left to learn: with two watchers the
    // other may still need the entry, and a dirty pose has not been read yet.
    if (_watchers != 1 || _movedSlot < 0 || _dirty) return;
    Moved()[size_t(_movedSlot)] = nullptr;
    _movedSlot = -1;
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    out.clear();
    // The swap hands the caller's old buffer to the list, so its capacity is reused.
    out.swap(Moved());
    std::erase(out, nullptr);
    for (Transform* t : out) t->_movedSlot = -1;
}

void Transform::MarkDirty() {
    // Children of a dirty transform are already dirty, and those watched were queued when they
    // became so: a transform is only made clean by reading its pose, which the watcher does.
    if (_dirty) return;
    _dirty = true;
    if (_watchers > 0) QueueMoved();
    for (auto& c : _owner->Children()) c->transform().MarkDirty();
}

namespace {
// Animation writes every bone of every character every frame, and a held pose writes the very
// values the bone has: setting what is already there marks nothing dirty, so nothing below it
// is recomputed and physics has nothing to sync. Compared bit for bit, so that a value that only
// compares equal (0 and -0) is still written as it was given.
template <class T> bool Assign(T& to, const T& value) {
    if (std::memcmp(&to, &value, sizeof(T)) == 0) return false;
    to = value;
    return true;
}
}  // namespace

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (Assign(_localPosition, p)) MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    // Normalized before the comparison, so writing (2, 0, 0, 0) over an identity rotation changes
    // nothing.
    if (Assign(_localRotation, glm::normalize(r))) MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    if (Assign(_localScale, s)) MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(FromEuler(d)); }

const glm::mat4& Transform::LocalToWorld() const {
    if (_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.f), _localScale);
        // The recursion cleans dirty ancestors too; MarkDirty's early return relies on no clean
        // node being left below a dirty one.
        _world = _parent ? _parent->LocalToWorld() * local : local;
        _dirty = false;
        _inverseKept = false;
    }
    return _world;
}

const glm::mat4& Transform::WorldToLocal() const {
    // Must come before the flag test, because rebuilding the world matrix is what invalidates the
    // kept inverse.
    const glm::mat4& world = LocalToWorld();
    if (!_inverseKept) {
        _worldInverse = glm::inverse(world);
        _inverseKept = true;
    }
    return _worldInverse;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
    glm::quat r = _localRotation;
    // Composed from the quaternions rather than the matrix, so scale cannot distort it; it walks
    // the ancestors on every call.
    for (Transform* p = _parent; p; p = p->_parent) r = p->_localRotation * r;
    return r;
}

glm::vec3 Transform::LossyScale() const {
    const glm::mat4& m = LocalToWorld();
    // Lengths have no sign, so a scale of -2 reads as 2.
    glm::vec3 s(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (_parent) SetLocalPosition(_parent->InverseTransformPoint(p));
    else SetLocalPosition(p);
}

void Transform::SetRotation(const glm::quat& r) {
    // World rotation is parent times local, hence the inverse on the left: under a parent turned
    // 90 degrees about y, a world turn of 120 is stored as 30.
    if (_parent) SetLocalRotation(glm::inverse(_parent->Rotation()) * r);
    else SetLocalRotation(r);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(FromEuler(d)); }

// Multiplying on the right turns the object about its own axes, not its parent's.
void Transform::Rotate(const glm::vec3& degrees) { SetLocalRotation(_localRotation * FromEuler(degrees)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position();
    float len = glm::length(dir);
    if (len < 1e-6f) return;
    dir /= len;
    glm::vec3 u = up;
    // An up vector almost parallel to the direction defines no sideways axis; looking straight up
    // with up (0, 1, 0) therefore switches to z.
    if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(dir, u));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    _owner->SetParentObject(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return int(_owner->Children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& c = _owner->Children();
    if (index < 0 || index >= int(c.size())) return nullptr;
    return &c[size_t(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty and "." parts are skipped, so "A//./B" equals "A/B" and an empty path returns this
        // transform.
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (auto& c : cur->_owner->Children())
            if (c->Name() == part) { next = &c->transform(); break; }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

}  // namespace sf
