/*
 * Turns clip JSON into checked curves and writes sampled poses onto an object tree. ClipReader
 * rejects bad input while loading, so sampling can lean on its rules: each curve has at least one
 * key, and key times are finite and in ascending order. Sampling has two steps, finding where a
 * time falls among the keys and then mixing the two values around it. ClipBinding runs the first
 * step once per distinct list of key times and the second once per target. Its targets hold
 * pointers into the clip's curves, so it keeps the clip alive and must be bound before it is
 * applied.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/content/JsonFile.h"
#include "platform/log/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sf {
namespace {

// Built on first use, so no other static's construction order matters. Load, Find, Check and
// ClearCache share this one instance.
AssetCache<AnimationClip>& Cache() {
    static AssetCache<AnimationClip> c("anim", "animation clip", &AnimationClip::FromJson);
    return c;
}

// Adds one step to a JSON pointer. Nothing is escaped, so a key must not contain "/" or "~"; the
// callers here pass plain literals.
std::string Ptr(const std::string& base, const std::string& key) { return base + "/" + key; }
std::string Ptr(const std::string& base, size_t i) { return base + "/" + std::to_string(i); }

// Reads and checks one clip file; every failure names the file and the JSON pointer.
class ClipReader {
public:
    explicit ClipReader(std::string file) : _file(std::move(file)) {}

    // Callers carry on as if this does not return: Property dereferences info straight after the
    // check that it is not null. It has to leave by an exception.
    void Fail(const std::string& ptr, const std::string& what) const { JsonFile::Fail(_file, ptr, what); }

    float Number(const json& j, const std::string& ptr) const {
        if (!j.is_number()) Fail(ptr, "expected a number, not " + detail::Describe(j));
        double v = j.get<double>();
        if (!std::isfinite(v)) Fail(ptr, "expected a finite number");
        return float(v);
    }

    // Settles c.property and c.stepped, which Value reads to decide the JSON form it expects, so
    // this must run before the first key is read.
    void Property(AnimationCurve& c, const json& j, const std::string& ptr) const {
        if (!j.is_string()) Fail(ptr, "expected a property name");
        std::string p = j.get<std::string>();
        if (p == "position") c.property = CurveProperty::Position;
        else if (p == "rotation") c.property = CurveProperty::Rotation;
        else if (p == "scale") c.property = CurveProperty::Scale;
        else if (p == "active") { c.property = CurveProperty::Active; c.stepped = true; }
        else {
            // Splits at the first dot: "Door._open" gives the type "Door" and the field "_open". A
            // dot at either end would leave one half empty, so it is refused like a missing dot.
            auto dot = p.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == p.size())
                Fail(ptr, "unknown property \"" + p + "\" (expected position, rotation, scale, active or Type._field)");
            c.property = CurveProperty::Field;
            c.componentType = p.substr(0, dot);
            c.fieldName = p.substr(dot + 1);
            const ComponentTypeInfo* info = ComponentRegistry::Find(c.componentType);
            if (!info) Fail(ptr, "unknown component type \"" + c.componentType + "\"");
            if (!info->create) Fail(ptr, "\"" + c.componentType + "\" is abstract");
            // A throwaway instance tells the field's type; constructors do no lookups.
            auto probe = info->create();
            // The pointer leads into the probe, which is gone at the end of this block, so it is
            // only tested for null and not kept. ClipBinding::Bind looks up the address in the
            // real component.
            FieldRef f = FindField(*probe, c.fieldName);
            if (!f.ptr) Fail(ptr, "unknown field \"" + c.fieldName + "\" of " + c.componentType);
            // Codecs are told apart by address, which relies on CodecFor giving the same object
            // for a type each time.
            if (f.codec == &CodecFor<bool>()) c.stepped = true;
            else if (f.codec != &CodecFor<float>())
                Fail(ptr, "field \"" + c.fieldName + "\" of " + c.componentType + " is " + f.codec->TypeLabel() +
                              "; clips animate float and bool fields");
        }
    }

    // Packs any kind of key into a vec4, with unused components left at 0, so that all curves
    // share one value array and one sampling path.
    glm::vec4 Value(const AnimationCurve& c, const json& j, const std::string& ptr) const {
        switch (c.property) {
        case CurveProperty::Position:
        case CurveProperty::Scale:
        case CurveProperty::Rotation: {
            if (!j.is_array() || j.size() != 3) Fail(ptr, "expected an array of 3 numbers, not " + detail::Describe(j));
            glm::vec3 v(Number(j[0], Ptr(ptr, 0)), Number(j[1], Ptr(ptr, 1)), Number(j[2], Ptr(ptr, 2)));
            if (c.property != CurveProperty::Rotation) return glm::vec4(v, 0);
            // Euler degrees become a quaternion here, once per key, so sampling interpolates
            // rotations and not angles. It is stored as x, y, z, w while glm::quat's constructor
            // takes w first; every place that rebuilds one from a vec4 must reorder.
            glm::quat q = Transform::FromEuler(v);
            return glm::vec4(q.x, q.y, q.z, q.w);
        }
        case CurveProperty::Active:
            if (!j.is_boolean()) Fail(ptr, "expected true or false, not " + detail::Describe(j));
            return glm::vec4(j.get<bool>() ? 1.f : 0.f, 0, 0, 0);
        case CurveProperty::Field:
            // Property sets stepped on a Field curve only when the field is a bool, so the flag
            // doubles as the field's type here.
            if (c.stepped) {
                if (!j.is_boolean()) Fail(ptr, "expected true or false, not " + detail::Describe(j));
                return glm::vec4(j.get<bool>() ? 1.f : 0.f, 0, 0, 0);
            }
            return glm::vec4(Number(j, ptr), 0, 0, 0);
        }
        return {};
    }

    // The order matters: the property first, because it decides how values are read, then the
    // keys, and the arcs last, because they are worked out from the finished values.
    AnimationCurve Curve(const json& j, const std::string& ptr) const {
        if (!j.is_object()) Fail(ptr, "expected a curve {\"path\", \"property\", \"keys\"}");
        CheckKeys(j, _file, ptr, {"path", "property", "keys"});
        AnimationCurve c;
        if (j.contains("path")) {
            if (!j["path"].is_string()) Fail(Ptr(ptr, "path"), "expected a path of child names");
            c.path = j["path"].get<std::string>();
        }
        if (!j.contains("property")) Fail(ptr, "a curve needs a \"property\"");
        Property(c, j["property"], Ptr(ptr, "property"));
        // At least one key is a rule others depend on: Clip takes times.back() and SampleCurve
        // reads values[0] without checking.
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            Fail(Ptr(ptr, "keys"), "expected a non-empty array of keys");
        const json& keys = j["keys"];
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kp = Ptr(Ptr(ptr, "keys"), i);
            const json& k = keys[i];
            if (!k.is_object() || !k.contains("time") || !k.contains("value"))
                Fail(kp, "expected a key {\"time\": seconds, \"value\": ...}");
            float t = Number(k["time"], Ptr(kp, "time"));
            if (t < 0) Fail(Ptr(kp, "time"), "expected a time of 0 or more");
            // Equal times are allowed and make a jump. With keys at 0, 0.5, 0.5 and 1, a time just
            // under 0.5 mixes the first two, while 0.5 itself finds index 3 as the next key and so
            // starts from the second key at 0.5.
            if (!c.times.empty() && t < c.times.back()) Fail(Ptr(kp, "time"), "keys must be in order of time");
            c.times.push_back(t);
            c.values.push_back(Value(c, k["value"], Ptr(kp, "value")));
        }
        c.PrepareArcs();
        return c;
    }

    // Writes straight into the caller's clip. A failure part way leaves it half filled, which does
    // no harm because FromJson's clip is dropped as the exception passes.
    void Clip(const json& j, float& length, WrapMode& wrap, std::vector<AnimationCurve>& curves) const {
        if (!j.is_object()) Fail("", "a clip is an object {\"length\", \"wrap\", \"curves\"}");
        CheckKeys(j, _file, "", {"length", "wrap", "curves"});
        if (j.contains("wrap")) {
            std::string err;
            // The codec alone does not decide: the value must also be a JSON string. The codec's
            // own message in err is replaced by the list of accepted words.
            if (!CodecFor<WrapMode>().Read(j["wrap"], &wrap, nullptr, err) || !j["wrap"].is_string())
                Fail("/wrap", "expected once, loop, clamp, hold or pingpong");
        }
        if (!j.contains("curves") || !j["curves"].is_array()) Fail("/curves", "expected an array of curves");
        // Starts at 0, so an empty curves array is accepted only together with an explicit length.
        float lastKey = 0;
        for (size_t i = 0; i < j["curves"].size(); ++i) {
            curves.push_back(Curve(j["curves"][i], Ptr("/curves", i)));
            lastKey = std::max(lastKey, curves.back().times.back());
        }
        length = j.contains("length") ? Number(j["length"], "/length") : lastKey;
        // A clip whose only keys are at time 0 ends up here unless it states a length. The rule
        // lets WrapTime and Animator::NormalizedTime divide by the length without a check. When
        // the length came from the keys, the error points at the whole document.
        if (!(length > 0)) Fail(j.contains("length") ? "/length" : "", "a clip needs a length above 0");
    }

private:
    std::string _file;
};

// The index of the first key after t, as std::upper_bound finds it. Time mostly moves on by a
// frame, so the key found last time (cursor), or the next one, is the one: each is checked
// against the bounds that define the answer, and only a jump searches.
size_t KeyAfter(const std::vector<float>& times, float t, size_t& cursor) {
    const size_t n = times.size();
    // Tries the remembered index and the one after it. With keys at 0, 0.5 and 1, cursor 1 and t
    // 0.6, index 1 fails because 0.6 is not below 0.5, and index 2 fits. The min brings a cursor
    // from a longer list into range. The negated comparison lets a NaN time end at n, as
    // upper_bound would.
    for (size_t hi = std::min(cursor, n), tries = 0; tries < 2 && hi <= n; ++hi, ++tries)
        if ((hi == 0 || !(t < times[hi - 1])) && (hi == n || t < times[hi])) return cursor = hi;
    // Reached after a jump, such as a loop starting over or a seek, and it moves the cursor so
    // that the next call is quick again.
    return cursor = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
}

// std::fmod(x, y), to the bit, at a fraction of its cost: a looping clip's time only grows, so
// every frame of every character wraps it. fmod's result is exact (x less a whole number of y);
// while that number stays below 2^28, the product and the difference in doubles are exact too,
// and a quotient the division rounded across a whole number is stepped back. Anything else (not
// finite, y not above 0, a huge quotient) is fmod's own.
float Remainder(float x, float y) {
    // The limit follows from the widths: a float's 24 significant bits times a quotient of at most
    // 28 bits need 52, and a double holds 53.
    if (!(y > 0.f) || !std::isfinite(x) || !std::isfinite(y) || std::abs(x) >= y * 268435456.f) return std::fmod(x, y);
    const double dx = x, dy = y;
    double r = dx - std::trunc(dx / dy) * dy;
    if (x >= 0.f) {
        // For x just under 3 * y the division may round up to 3, which makes r slightly negative;
        // adding y once gives the true remainder. The branch below does the same with the signs
        // turned, since the result takes the sign of x.
        if (r < 0) r += dy;
        else if (r >= dy) r -= dy;
    } else {
        if (r > 0) r -= dy;
        else if (r <= -dy) r += dy;
    }
    // fmod gives a zero the sign of x, while the subtraction above would lose it.
    return r == 0 ? std::copysign(0.f, x) : float(r);
}

}  // namespace

// Uses a cursor of its own that is thrown away, so each call looks from the start and then falls
// back on the binary search. Repeated sampling should pass a kept cursor.
glm::vec4 AnimationCurve::Evaluate(float t) const {
    size_t cursor = 0;
    return Evaluate(t, cursor);
}

glm::vec4 AnimationCurve::Evaluate(float t, size_t& cursor) const { return Sample(Locate(times, t, cursor)); }

AnimationCurve::KeyPlace AnimationCurve::Locate(const std::vector<float>& times, float t, size_t& cursor) {
    KeyPlace at;
    at.hi = KeyAfter(times, t, cursor);
    if (at.hi > 0 && at.hi < times.size()) {
        const size_t lo = at.hi - 1;
        const float span = times[at.hi] - times[lo];
        // Between two keys, t is at or after times[lo] and before times[hi]. With keys at 0.5 and
        // 1, t 0.6 gives 0.1 / 0.5 = 0.2. Before the first key and after the last, u stays 0 and
        // SampleCurve does not read it.
        at.u = span > 0 ? (t - times[lo]) / span : 1.f;
    }
    return at;
}

AnimationCurve::View AnimationCurve::Viewed() const {
    // Arcs are used only if there is one for each neighbouring pair; a curve whose keys were added
    // without PrepareArcs falls back to slerp. Changing a value in place keeps the count, so that
    // needs PrepareArcs again. The view points into the curve's vectors and is good only while the
    // curve lives unchanged.
    return View{property, stepped, times.size(), values.data(), arcs.size() + 1 == values.size() ? arcs.data() : nullptr};
}

namespace {
// The body of AnimationCurve::Sample, kept inline for ClipBinding::Apply, which samples every
// bone of every character every frame from the views it keeps.
[[gnu::always_inline]] inline glm::vec4 SampleCurve(const AnimationCurve::View& c, AnimationCurve::KeyPlace at) {
    const size_t hi = at.hi;
    if (hi == 0) return c.values[0];
    // Past the last key its value holds. A stepped curve gives the key before: with true at 0 and
    // false at 1, a time of 0.9 still reads true, and 1 reads false.
    if (hi == c.keys || c.stepped) return c.values[hi - 1];
    const size_t lo = hi - 1;
    const float u = at.u;
    if (c.property == CurveProperty::Rotation) {
        glm::quat a(c.values[lo].w, c.values[lo].x, c.values[lo].y, c.values[lo].z);
        glm::quat q;
        if (c.arcs) {
            // glm::slerp's own steps, with what depends only on the keys taken from the arc.
            const AnimationCurve::Arc& arc = c.arcs[lo];
            const glm::quat& z = arc.to;
            if (arc.linear)
                q = glm::quat(glm::mix(a.w, z.w, u), glm::mix(a.x, z.x, u), glm::mix(a.y, z.y, u), glm::mix(a.z, z.z, u));
            else
                q = (glm::sin((1.f - u) * arc.angle) * a + glm::sin(u * arc.angle) * z) / arc.sinAngle;
        } else {
            glm::quat b(c.values[hi].w, c.values[hi].x, c.values[hi].y, c.values[hi].z);
            // q and -q are the same rotation; turning b to a's side picks the shorter way round.
            q = glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, u);
        }
        return glm::vec4(q.x, q.y, q.z, q.w);
    }
    return glm::mix(c.values[lo], c.values[hi], u);
}
}  // namespace

glm::vec4 AnimationCurve::Sample(KeyPlace at) const { return SampleCurve(Viewed(), at); }

// Must run again after the values change. n keys give n - 1 arcs, with arcs[i] leading from key i
// to key i + 1, which is how SampleCurve indexes them by lo.
void AnimationCurve::PrepareArcs() {
    arcs.clear();
    if (property != CurveProperty::Rotation || stepped) return;
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        const glm::quat a(values[i].w, values[i].x, values[i].y, values[i].z);
        const glm::quat b(values[i + 1].w, values[i + 1].x, values[i + 1].y, values[i + 1].z);
        // As Evaluate hands the keys to slerp, and as slerp then turns them.
        const glm::quat y = glm::dot(a, b) < 0 ? -b : b;
        Arc arc;
        arc.to = y;
        float cosTheta = glm::dot(a, y);
        if (cosTheta < 0.f) {
            arc.to = -y;
            cosTheta = -cosTheta;
        }
        // As the angle nears 0 so does its sine, and dividing by it would blow up. Such pairs are
        // mixed linearly, and the arc's angle and sine keep their defaults, unread.
        arc.linear = cosTheta > 1.f - glm::epsilon<float>();
        if (!arc.linear) {
            arc.angle = glm::acos(cosTheta);
            arc.sinAngle = glm::sin(arc.angle);
        }
        arcs.push_back(arc);
    }
}

float AnimationClip::WrapTime(float t, WrapMode mode) const {
    switch (mode) {
    case WrapMode::Once:
    case WrapMode::Hold:
        // Both modes hold the end pose here. Telling that a Once clip has finished is left to the
        // caller.
        return std::clamp(t, 0.f, _length);
    case WrapMode::Loop: {
        // With length 2, t 5 gives 1, and t -0.5 gives -0.5 + 2 = 1.5. A t of exactly 2 gives 0,
        // the start and not the end.
        float w = Remainder(t, _length);
        return w < 0 ? w + _length : w;
    }
    case WrapMode::PingPong: {
        // One period is there and back. With length 2, t 3 lies in the second half of 4 and gives
        // 4 - 3 = 1; t -1 becomes 3 and also gives 1.
        float w = Remainder(t, 2 * _length);
        if (w < 0) w += 2 * _length;
        return w <= _length ? w : 2 * _length - w;
    }
    }
    return t;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const json& j, const std::string& path,
                                                             const std::string& displayName) {
    auto clip = std::make_shared<AnimationClip>();
    ClipReader(displayName).Clip(j, clip->_length, clip->_wrap, clip->_curves);
    clip->_path = path;
    // A path without a slash is its own name: rfind gives npos, and npos + 1 wraps to 0.
    clip->_name = path.substr(path.rfind('/') + 1);
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) { return Cache().Load(path); }
std::shared_ptr<const AnimationClip> AnimationClip::Find(const std::string& path) { return Cache().Find(path); }
bool AnimationClip::Check(const std::string& path, std::string& why) { return Cache().Check(path, why); }
// Bindings hold a shared_ptr of their own, so clips in use outlive the clearing.
void AnimationClip::ClearCache() { Cache().Clear(); }

// The clip must not be null. It is stored because the targets' views and the key-time pointers
// lead into its curves. Binding again starts over, and a curve that can't be resolved is skipped
// while the rest still bind.
void ClipBinding::Bind(std::shared_ptr<const AnimationClip> clip, GameObject& root) {
    _clip = std::move(clip);
    _targets.clear();
    _keys.clear();
    // Without this, applying the new clip at the old one's last time would skip sampling and write
    // the new targets' initial zeros.
    _applied = false;
    for (const AnimationCurve& c : _clip->Curves()) {
        Transform* t = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
        if (!t) {
            Log::Warningf("clip {}: no object \"{}\" below {}", _clip->Path(), c.path, root.Name());
            continue;
        }
        Target target{c.Viewed(), Ref<GameObject>(t->gameObject()), nullptr};
        if (c.property == CurveProperty::Field) {
            Component* owner = nullptr;
            // If the object has several components of the type, the first one is animated.
            for (auto& comp : t->gameObject()->Components())
                if (c.componentType == comp->TypeName()) { owner = comp.get(); break; }
            FieldRef f = owner ? FindField(*owner, c.fieldName) : FieldRef{nullptr, nullptr, nullptr};
            if (!f.ptr) {
                Log::Warningf("clip {}: no {}.{} on {}", _clip->Path(), c.componentType, c.fieldName,
                              t->gameObject()->Name());
                continue;
            }
            // field is a bare address inside the owner. The Ref beside it is what tells Apply
            // whether the owner still exists.
            target.component.Reset(owner);
            target.field = f.ptr;
            target.isBool = f.codec == &CodecFor<bool>();
        }
        // Key times are compared to the bit: only times that are the same numbers give the same places.
        auto same = [&c](const Keys& k) {
            return k.times->size() == c.times.size() &&
                   std::memcmp(k.times->data(), c.times.data(), c.times.size() * sizeof(float)) == 0;
        };
        auto keys = std::find_if(_keys.begin(), _keys.end(), same);
        // Taken before the push, since growing the vector invalidates the iterator. If nothing
        // matched, this equals the current size, which is the index the new entry is about to get.
        // An index also stays right when later pushes move the entries.
        target.keys = size_t(keys - _keys.begin());
        if (keys == _keys.end()) _keys.push_back(Keys{&c.times, 0, {}});
        _targets.push_back(std::move(target));
    }
}

void ClipBinding::Apply(float clipTime) const {
    // A held or paused clip is applied at the same time frame after frame: the values are those
    // of the last frame, bit for bit, and need no working out again.
    const bool again = _applied && std::memcmp(&clipTime, &_lastTime, sizeof(float)) == 0;
    _applied = true;
    _lastTime = clipTime;
    // All places are found before the targets are visited, so curves with the same key times share
    // one search.
    if (!again)
        for (Keys& k : _keys) k.at = AnimationCurve::Locate(*k.times, clipTime, k.cursor);
    for (Target& t : _targets) {
        GameObject* go = t.object.Get();
        if (!go) continue;
        // Only the sampling is skipped on a repeated time. The value is still written below, so
        // the clip overrides whatever else moved the object since the last frame.
        if (!again) t.value = SampleCurve(t.curve, _keys[t.keys].at);
        const glm::vec4 v = t.value;
        switch (t.curve.property) {
        case CurveProperty::Position: go->transform().SetLocalPosition(glm::vec3(v)); break;
        case CurveProperty::Scale: go->transform().SetLocalScale(glm::vec3(v)); break;
        case CurveProperty::Rotation: go->transform().SetLocalRotation(glm::quat(v.w, v.x, v.y, v.z)); break;
        case CurveProperty::Active:
            // Calls SetActive only on a real change, not on every frame the key holds.
            if (go->ActiveSelf() != (v.x > 0.5f)) go->SetActive(v.x > 0.5f);
            break;
        case CurveProperty::Field:
            // Once the component is gone, field points at freed memory, so this test has to come
            // before the writes.
            if (!t.component) break;
            if (t.isBool) *static_cast<bool*>(t.field) = v.x > 0.5f;
            else *static_cast<float*>(t.field) = v.x;
            break;
        }
    }
}

}  // namespace sf
