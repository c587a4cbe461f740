#pragma once
// AnimationClip: keyed curves loaded from assets/anim/<path>.json, and ClipBinding, a clip's curves
// resolved against one object tree so that sampling is a walk over ready targets.
//
// A clip file:
//   { "length": 1.0, "wrap": "loop",
//     "curves": [ { "path": "Hips/Spine", "property": "rotation",
//                   "keys": [ {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 30, 0]} ] } ] }
// path: "" for the animated object itself, or a path of child names below it.
// property: "position", "rotation" (Euler degrees), "scale" (local; 3 numbers), "active" (true or
// false, stepped), or "Type._field": a reflected float field (linear) or bool field (stepped).
// wrap: "once" (ends and stops), "loop", "clamp" or "hold" (keeps playing on the last pose),
// "pingpong". length defaults to the last key's time.
// Keys are linear between neighbours; rotation keys are turned into quaternions at load and
// interpolated by the shorter arc.

#include "platform/content/AssetRef.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

namespace sf {

class Component;
class GameObject;

enum class WrapMode { Once, Loop, Hold, PingPong };
}  // namespace sf
SF_ENUM_NAMES(sf::WrapMode, {"once", sf::WrapMode::Once}, {"loop", sf::WrapMode::Loop},
              {"clamp", sf::WrapMode::Hold}, {"hold", sf::WrapMode::Hold}, {"pingpong", sf::WrapMode::PingPong});

namespace sf {

enum class CurveProperty { Position, Rotation, Scale, Active, Field };

struct AnimationCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    std::string componentType, fieldName;  // for Field curves
    bool stepped = false;                  // active and bool fields hold a key until the next
    std::vector<float> times;
    // One value per key: xyz for position and scale, a quaternion (x, y, z, w) for rotation,
    // x for floats and bools (0 or 1).
    std::vector<glm::vec4> values;
    /// Of a rotation curve, what slerp works out afresh for each pair of neighbouring keys: the
    /// far key on the near side of the sphere, the angle between the two and its sine. Kept from
    /// loading (PrepareArcs), they give the very numbers slerp gives, without an arc cosine and a
    /// sine for every bone of every character every frame; a curve without them uses slerp.
    struct Arc {
        glm::quat to{1.f, 0.f, 0.f, 0.f};
        float angle = 0.f, sinAngle = 1.f;
        bool linear = true;  // the keys are so close that slerp mixes them linearly
    };
    std::vector<Arc> arcs;

    glm::vec4 Evaluate(float t) const;
    /// The same, starting the key search from cursor (a key index kept between calls) and leaving
    /// there the key it found: a player whose time moves forward finds its keys at once.
    glm::vec4 Evaluate(float t, size_t& cursor) const;
    void PrepareArcs();

    /// Where a time falls among keys: the index of the first key after it, and how far it is
    /// from the key before to that one (0 to 1; only read between two keys). It depends on the
    /// key times alone, so curves keyed at the same times share one.
    struct KeyPlace {
        size_t hi = 0;
        float u = 0;
    };
    static KeyPlace Locate(const std::vector<float>& times, float t, size_t& cursor);
    /// The value at a place Locate found among this curve's own key times (or the same times).
    glm::vec4 Sample(KeyPlace at) const;

    /// What sampling reads of a curve, gathered in one place; a binding keeps one per target
    /// so that each frame's sampling goes straight to the keys.
    struct View {
        CurveProperty property = CurveProperty::Position;
        bool stepped = false;
        size_t keys = 0;
        const glm::vec4* values = nullptr;
        const Arc* arcs = nullptr;  // null: the keys are mixed by slerp
    };
    View Viewed() const;
};

class AnimationClip {
public:
    /// The clip's name: the last part of its path ("Stickman/Run" is "Run").
    const std::string& Name() const { return _name; }
    const std::string& Path() const { return _path; }
    float Length() const { return _length; }
    WrapMode Wrap() const { return _wrap; }
    const std::vector<AnimationCurve>& Curves() const { return _curves; }

    /// The time within the clip that playing time t reaches under a wrap mode.
    float WrapTime(float t, WrapMode mode) const;

    /// Loads (once per run, cached by file) assets/anim/<path>.json; throws ContentError naming the
    /// file and the JSON pointer of what is wrong.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);
    /// Load, or null with an error line.
    static std::shared_ptr<const AnimationClip> Find(const std::string& path);
    /// Builds a clip from JSON given directly; displayName appears in errors.
    static std::shared_ptr<const AnimationClip> FromJson(const json& j, const std::string& path,
                                                         const std::string& displayName);
    static void ClearCache();

    // For AssetRef fields.
    static const char* AssetLabel() { return "an animation clip"; }
    static bool Check(const std::string& path, std::string& why);

private:
    std::string _name, _path;
    float _length = 0;
    WrapMode _wrap = WrapMode::Once;
    std::vector<AnimationCurve> _curves;
};

using AnimationClipRef = AssetRef<AnimationClip>;

/// A clip's curves bound to the objects and fields of one tree. Targets that are gone by the time
/// of sampling are skipped.
class ClipBinding {
public:
    /// Resolves every curve below root; a path or field that is not there gets one warning line.
    void Bind(std::shared_ptr<const AnimationClip> clip, GameObject& root);
    bool Bound() const { return _clip != nullptr; }
    /// Applies the pose at a time within the clip (already wrapped).
    void Apply(float clipTime) const;

private:
    struct Target {
        AnimationCurve::View curve;
        Ref<GameObject> object;
        Ref<Component> component;  // Field curves: the owner of field
        void* field = nullptr;
        bool isBool = false;
        size_t keys = 0;     // the entry of _keys for the curve's key times
        glm::vec4 value{0};  // what the curve gave at the last time applied
    };
    // A clip's curves are mostly keyed at the same times (every bone of a pose): where the time
    // falls among them is found once for all of those curves.
    struct Keys {
        const std::vector<float>* times;
        size_t cursor = 0;  // the key search starts here
        AnimationCurve::KeyPlace at;
    };
    std::shared_ptr<const AnimationClip> _clip;
    // Sampling state, not the pose: Apply stays const for its callers.
    mutable std::vector<Target> _targets;
    mutable std::vector<Keys> _keys;
    mutable float _lastTime = 0;
    mutable bool _applied = false;
};

}  // namespace sf
