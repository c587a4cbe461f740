#pragma once
// How a field of each supported type is read from content and written back out (JSON).
// Supported: bool, int, float, double, std::string, enums (a number, or a name where the enum
// has SF_ENUM_NAMES), glm vectors, rotations (Euler degrees), colours, TemplateRef, Ref<GameObject>,
// Ref<component type>, and std::vector of any of these.

#include "platform/scene/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace sf {

using json = nlohmann::json;
class GameObject;
class Component;

/// A resource template named by path ("Game/Stickman"), checked to exist when content loads.
struct TemplateRef {
    std::string path;
    bool Empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

/// Colour, RGBA in [0, 1]; content writes [r, g, b], [r, g, b, a] or "#rrggbb[aa]".
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

/// What a codec needs from the loader while reading: references are resolved once the whole
/// file is built.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// Resolves path against the file's root later and calls assign with the object (never null:
    /// a dangling path is an error of the load).
    virtual void DeferObjectRef(std::string path, std::function<bool(GameObject*, std::string&)> assign) = 0;
    virtual bool TemplateExists(const std::string& path) = 0;
};

class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    virtual const char* TypeLabel() const = 0;
    /// Sets the field from j; on a mismatch returns false with what was expected in err.
    virtual bool Read(const json& j, void* field, ReadContext* ctx, std::string& err) const = 0;
    virtual json Write(const void* field) const = 0;
    /// A copy of the field's value, for a type whose reading gives the same value wherever it is
    /// read (nothing in it refers into the object being built): a template keeps what its first
    /// build read and sets later instances from that, without reading the JSON again. Null for
    /// the other types, which are read each time.
    virtual std::shared_ptr<const void> Keep(const void* field) const { return nullptr; }
    /// Sets the field to a value Keep made.
    virtual void Assign(const void* kept, void* field) const {}
};

/// Enum names for content: specialise through SF_ENUM_NAMES(Enum, {"A", Enum::A}, ...).
template <class E> struct EnumNames {
    static constexpr bool Named = false;
    static const std::vector<std::pair<const char*, E>>* Get() { return nullptr; }
};

#define SF_ENUM_NAMES(E, ...)                                                          \
    template <> struct sf::EnumNames<E> {                                              \
        static constexpr bool Named = true;                                            \
        static const std::vector<std::pair<const char*, E>>* Get() {                   \
            static const std::vector<std::pair<const char*, E>> names{__VA_ARGS__};    \
            return &names;                                                             \
        }                                                                              \
    }

/// The name of an enum value where the enum has names; its number as text otherwise.
template <class E> std::string EnumToString(E v) {
    if (auto* names = EnumNames<E>::Get())
        for (auto& [n, e] : *names)
            if (e == v) return n;
    return std::to_string(static_cast<long long>(v));
}
template <class E> bool EnumFromString(const std::string& s, E& out) {
    if (auto* names = EnumNames<E>::Get())
        for (auto& [n, e] : *names)
            if (s == n) { out = e; return true; }
    return false;
}

/// The enum value whose number is n, if the enum names one.
template <class E> bool EnumFromNumber(long long n, E& out) {
    if (auto* names = EnumNames<E>::Get())
        for (auto& [name, e] : *names)
            if (static_cast<long long>(e) == n) { out = e; return true; }
    return false;
}
/// "None, Pistol1, ..." (the names content may use).
template <class E> std::string EnumChoices() {
    std::string list;
    if (auto* names = EnumNames<E>::Get())
        for (auto& [name, e] : *names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

namespace detail {

/// A JSON number that is whole and within [min, max] (integers, or floats such as 3.0).
bool WholeNumber(const json& j, long long& out, long long min, long long max);
/// Whether a double can be stored without becoming infinite (as a float when asFloat).
bool FitsFloat(double v, bool asFloat);

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Elem = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

/// An array of minCount..maxCount numbers that fit a float; err says which did not fit.
bool ReadFloats(const json& j, float* out, int minCount, int maxCount, int& count, std::string* err = nullptr);
std::string Describe(const json& j);
bool ReadColor(const json& j, Color& c, std::string& err);
bool ReadObjectPath(const json& j, std::string& path, bool& isNull, std::string& err);
GameObject* ObjectOf(Component* c);
template <class T> T* GetComponentOf(GameObject* go);
bool AssignComponentRef(GameObject* go, const char* typeName, std::function<bool(GameObject*)> tryAssign,
                        std::string& err);

}  // namespace detail

template <class T> const FieldCodec& CodecFor();

namespace detail {
/// The field types a template may keep as read (FieldCodec::Keep): plain values, and arrays of them.
template <class T> constexpr bool KeptAsRead() {
    if constexpr (IsVector<T>::value) return KeptAsRead<typename IsVector<T>::Elem>();
    else
        return std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
               std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
               std::is_same_v<T, glm::quat> || std::is_same_v<T, Color> || std::is_same_v<T, TemplateRef>;
}
}  // namespace detail

template <class T> class Codec final : public FieldCodec {
public:
    std::shared_ptr<const void> Keep(const void* p) const override {
        if constexpr (detail::KeptAsRead<T>()) return std::make_shared<const T>(*static_cast<const T*>(p));
        else return nullptr;
    }
    void Assign(const void* kept, void* p) const override {
        if constexpr (detail::KeptAsRead<T>()) *static_cast<T*>(p) = *static_cast<const T*>(kept);
    }

    const char* TypeLabel() const override {
        if constexpr (std::is_same_v<T, bool>) return "a boolean";
        else if constexpr (std::is_enum_v<T>) return "an enum name or number";
        else if constexpr (std::is_integral_v<T>) return "a whole number";
        else if constexpr (std::is_floating_point_v<T>) return "a number";
        else if constexpr (std::is_same_v<T, std::string>) return "a string";
        else if constexpr (std::is_same_v<T, glm::vec2>) return "an array of 2 numbers";
        else if constexpr (std::is_same_v<T, glm::vec3>) return "an array of 3 numbers";
        else if constexpr (std::is_same_v<T, glm::vec4>) return "an array of 4 numbers";
        else if constexpr (std::is_same_v<T, glm::quat>) return "Euler angles in degrees [x, y, z]";
        else if constexpr (std::is_same_v<T, Color>) return "a colour [r, g, b(, a)] or \"#rrggbb\"";
        else if constexpr (std::is_same_v<T, TemplateRef>) return "a template path";
        else if constexpr (detail::IsRef<T>::value) return "a reference {\"ref\": \"Path\"} or null";
        else if constexpr (detail::IsVector<T>::value) return "an array";
        else return "a value";
    }

    bool Read(const json& j, void* p, ReadContext* ctx, std::string& err) const override {
        T& f = *static_cast<T*>(p);
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) { f = j.get<bool>(); return true; }
            if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
                f = j.get<long long>() == 1;
                return true;
            }
        } else if constexpr (std::is_enum_v<T>) {
            // Only the enum's own values: a number that names none of them is refused.
            static_assert(EnumNames<T>::Named, "an enum read from content needs its names (SF_ENUM_NAMES)");
            long long n = 0;
            if (j.is_number_integer() && detail::WholeNumber(j, n, LLONG_MIN, LLONG_MAX) && EnumFromNumber(n, f))
                return true;
            if (j.is_string() && EnumFromString(j.get<std::string>(), f)) return true;
            err = "one of " + EnumChoices<T>() + ", not " + detail::Describe(j);
            return false;
        } else if constexpr (std::is_integral_v<T>) {
            long long n = 0;
            if (detail::WholeNumber(j, n, (long long)std::numeric_limits<T>::min(),
                                    (long long)std::min<unsigned long long>(std::numeric_limits<T>::max(), LLONG_MAX))) {
                f = static_cast<T>(n);
                return true;
            }
            if (j.is_number())
                err = "a whole number from " + std::to_string(+std::numeric_limits<T>::min()) + " to " +
                      std::to_string(+std::numeric_limits<T>::max()) + ", not " + detail::Describe(j);
        } else if constexpr (std::is_floating_point_v<T>) {
            // Parsed numbers are finite doubles; a float field refuses what would become infinite.
            if (j.is_number() && detail::FitsFloat(j.get<double>(), std::is_same_v<T, float>)) {
                f = static_cast<T>(j.get<double>());
                return true;
            }
            if (j.is_number()) err = "a number within +-3.4e38, not " + detail::Describe(j);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_string()) { f = j.get<std::string>(); return true; }
        } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                             std::is_same_v<T, glm::vec4>) {
            constexpr int n = T::length();
            float v[4];
            int count = 0;
            if (detail::ReadFloats(j, v, n, n, count, &err)) {
                for (int i = 0; i < n; ++i) f[i] = v[i];
                return true;
            }
        } else if constexpr (std::is_same_v<T, glm::quat>) {
            float v[4];
            int count = 0;
            if (detail::ReadFloats(j, v, 3, 3, count, &err)) { f = FromEulerDegrees(v[0], v[1], v[2]); return true; }
        } else if constexpr (std::is_same_v<T, Color>) {
            return detail::ReadColor(j, f, err);
        } else if constexpr (std::is_same_v<T, TemplateRef>) {
            if (j.is_null()) { f.path.clear(); return true; }
            if (j.is_string()) {
                f.path = j.get<std::string>();
                if (ctx && !f.path.empty() && !ctx->TemplateExists(f.path)) {
                    err = "a template that exists (no template \"" + f.path + "\")";
                    return false;
                }
                return true;
            }
        } else if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            std::string path;
            bool isNull = false;
            if (!detail::ReadObjectPath(j, path, isNull, err)) return false;
            if (isNull) { f.Reset(); return true; }
            if (!ctx) { err = "a reference, which can only be set while content loads"; return false; }
            T* target = &f;
            ctx->DeferObjectRef(std::move(path), [target](GameObject* go, std::string& e) -> bool {
                if constexpr (std::is_same_v<Target, GameObject>) {
                    target->Reset(go);
                    return true;
                } else {
                    return detail::AssignComponentRef(go, Target::StaticTypeName(),
                        [target](GameObject* g) {
                            auto* c = detail::GetComponentOf<Target>(g);
                            target->Reset(c);
                            return c != nullptr;
                        }, e);
                }
            });
            return true;
        } else if constexpr (detail::IsVector<T>::value) {
            using Elem = typename detail::IsVector<T>::Elem;
            if (j.is_array()) {
                f.clear();
                f.resize(j.size());
                const FieldCodec& ec = CodecFor<Elem>();
                for (size_t i = 0; i < j.size(); ++i) {
                    std::string e;
                    if (!ec.Read(j[i], &f[i], ctx, e)) {
                        err = "element " + std::to_string(i) + ": " + (e.empty() ? ec.TypeLabel() : e);
                        return false;
                    }
                }
                return true;
            }
        }
        if (err.empty()) err = std::string(TypeLabel()) + ", not " + detail::Describe(j);
        return false;
    }

    json Write(const void* p) const override {
        const T& f = *static_cast<const T*>(p);
        if constexpr (std::is_enum_v<T>) return EnumToString(f);
        else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) return f;
        else if constexpr (std::is_same_v<T, glm::vec2>) return json::array({f.x, f.y});
        else if constexpr (std::is_same_v<T, glm::vec3>) return json::array({f.x, f.y, f.z});
        else if constexpr (std::is_same_v<T, glm::vec4>) return json::array({f.x, f.y, f.z, f.w});
        else if constexpr (std::is_same_v<T, glm::quat>) return json::array({f.x, f.y, f.z, f.w});
        else if constexpr (std::is_same_v<T, Color>) return json::array({f.r, f.g, f.b, f.a});
        else if constexpr (std::is_same_v<T, TemplateRef>) return f.path;
        else if constexpr (detail::IsRef<T>::value) {
            auto* t = f.Get();
            if (!t) return nullptr;
            if constexpr (std::is_same_v<typename detail::IsRef<T>::Target, GameObject>) return RefName(t);
            else return RefName(detail::ObjectOf(t));
        } else if constexpr (detail::IsVector<T>::value) {
            json a = json::array();
            const FieldCodec& ec = CodecFor<typename detail::IsVector<T>::Elem>();
            for (auto& e : f) a.push_back(ec.Write(&e));
            return a;
        } else return nullptr;
    }

private:
    static glm::quat FromEulerDegrees(float x, float y, float z);
    static json RefName(GameObject* go);
};

template <class T> const FieldCodec& CodecFor() {
    static const Codec<T> codec;
    return codec;
}

json ObjectRefName(GameObject* go);
glm::quat EulerDegreesToQuat(float x, float y, float z);
template <class T> glm::quat Codec<T>::FromEulerDegrees(float x, float y, float z) { return EulerDegreesToQuat(x, y, z); }
template <class T> json Codec<T>::RefName(GameObject* go) { return ObjectRefName(go); }

}  // namespace sf
