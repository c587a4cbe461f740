/*
 * Does the part of reading fields from JSON that needs no template: range checks on numbers,
 * parsing of colours and references, and the wording of errors. The Codec template calls these
 * helpers and takes false as a refusal. An error is a phrase naming what was expected; where a
 * helper leaves it empty, the caller fills in a general one. A reference is only parsed to its
 * path here, and AssignComponentRef matches the object to a component once it is known.
 */
#include "platform/reflect/FieldCodec.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <cstdio>

namespace sf {
namespace detail {

bool WholeNumber(const json& j, long long& out, long long min, long long max) {
    // Tested first because is_number_integer() is also true for unsigned values, and one above
    // LLONG_MAX would turn negative as a long long.
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > (unsigned long long)LLONG_MAX || (long long)u > max) return false;
        out = (long long)u;
        return out >= min;
    }
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return out >= min && out <= max;
    }
    if (!j.is_number_float()) return false;
    double d = j.get<double>();
    // Compared as doubles first: casting a double outside long long's range is undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -0x1p63 || d >= 0x1p63) return false;
    // 3.0 gets here and becomes 3; 3.5 differs from its trunc and was refused above.
    out = (long long)d;
    return out >= min && out <= max;
}

bool FitsFloat(double v, bool asFloat) {
    return std::isfinite(v) && (!asFloat || std::fabs(v) <= double(std::numeric_limits<float>::max()));
}

// A wrong shape or a non-number returns false with err untouched. On failure out may already hold
// the leading elements, so callers read into a local array.
bool ReadFloats(const json& j, float* out, int minCount, int maxCount, int& count, std::string* err) {
    if (!j.is_array() || int(j.size()) < minCount || int(j.size()) > maxCount) return false;
    count = 0;
    for (auto& e : j) {
        if (!e.is_number()) return false;
        if (!FitsFloat(e.get<double>(), true)) {
            if (err) *err = "numbers within +-3.4e38, not " + Describe(e) + " at element " + std::to_string(count);
            return false;
        }
        out[count++] = e.get<float>();
    }
    return true;
}

std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "the whole number " + j.dump();
        case json::value_t::number_float: return "the number " + j.dump();
        case json::value_t::string: return "the string " + j.dump();
        case json::value_t::array: return "an array of " + std::to_string(j.size());
        case json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

bool ReadColor(const json& j, Color& c, std::string& err) {
    float v[4] = {1, 1, 1, 1};
    int n = 0;
    if (ReadFloats(j, v, 3, 4, n, &err)) {
        c = Color{v[0], v[1], v[2], n == 4 ? v[3] : 1.f};
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r, g, b, a = 255;
        // The length is checked because sscanf ignores trailing text. "#ff8000" has 7 characters
        // and gives 255, 128, 0, with alpha left at 255.
        if ((s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
            (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4)) {
            c = Color{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
            return true;
        }
    }
    // Keeps the more exact message ReadFloats leaves for a number out of range.
    if (err.empty()) err = std::string("a colour [r, g, b(, a)] or \"#rrggbb\", not ") + Describe(j);
    return false;
}

bool ReadObjectPath(const json& j, std::string& path, bool& isNull, std::string& err) {
    if (j.is_null()) { isNull = true; return true; }
    if (j.is_object() && j.size() == 1) {
        auto ref = j.find("ref");
        if (ref != j.end() && ref->is_string()) {
            path = ref->get_ref<const std::string&>();
            return true;
        }
    }
    err = "a reference {\"ref\": \"Path\"} or null, not " + Describe(j);
    return false;
}

GameObject* ObjectOf(Component* c) { return c ? c->gameObject() : nullptr; }

// go must not be null, since the error text reads its name.
bool AssignComponentRef(GameObject* go, const char* typeName, std::function<bool(GameObject*)> tryAssign,
                        std::string& err) {
    if (tryAssign(go)) return true;
    err = "an object with a " + std::string(typeName) + " component (\"" + go->Name() + "\" has none)";
    return false;
}

}  // namespace detail

json ObjectRefName(GameObject* go) {
    if (!go) return nullptr;
    return json{{"ref", go->Name()}};
}

glm::quat EulerDegreesToQuat(float x, float y, float z) { return Transform::FromEuler({x, y, z}); }

}  // namespace sf
