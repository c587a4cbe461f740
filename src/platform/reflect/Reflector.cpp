#include "platform/reflect/Reflector.h"

#include "platform/scene/Component.h"

#include <cassert>
#include <cstring>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace sf {
namespace {
class Lister : public FieldSink {
public:
    std::vector<FieldRef> fields;
    void OnField(const FieldRef& f) override { fields.push_back(f); }
};

std::vector<FieldRef> Reflected(Component& c) {
    Lister l;
    Reflector r(&l, nullptr);
    c.Reflect(r);
    return std::move(l.fields);
}

// A type's fields, each as its place within the object: every Reflect lists members of the
// component itself, unconditionally, so one instance's list serves every object of its type.
// Asking for a field by name (the bot, animation curves) and applying a template then cost a
// look-up instead of a Reflect and a list built each time.
struct Layout {
    std::vector<FieldRef> fields;  // ptr unused
    std::vector<std::ptrdiff_t> offsets;
};

const Layout& LayoutOf(Component& c) {
    static std::unordered_map<std::type_index, Layout> layouts;
    auto [it, added] = layouts.try_emplace(std::type_index(typeid(c)));
    if (added) {
        Layout& l = it->second;
        l.fields = Reflected(c);
        for (FieldRef& f : l.fields) {
            l.offsets.push_back(static_cast<char*>(f.ptr) - reinterpret_cast<char*>(&c));
            f.ptr = nullptr;
        }
    }
    return it->second;
}

FieldRef At(Component& c, const Layout& l, size_t i) {
    FieldRef f = l.fields[i];
    f.ptr = reinterpret_cast<char*>(&c) + l.offsets[i];
    return f;
}
}  // namespace

std::vector<FieldRef> ListFields(Component& c) {
    const Layout& l = LayoutOf(c);
    std::vector<FieldRef> out;
    out.reserve(l.fields.size());
    for (size_t i = 0; i < l.fields.size(); ++i) out.push_back(At(c, l, i));
#ifndef NDEBUG
    const std::vector<FieldRef> fresh = Reflected(c);
    assert(fresh.size() == out.size() && "a Reflect lists other fields on another object of the same type");
    for (size_t i = 0; i < fresh.size(); ++i)
        assert(fresh[i].ptr == out[i].ptr && fresh[i].codec == out[i].codec && std::strcmp(fresh[i].name, out[i].name) == 0 &&
               "a Reflect lists a field that is not a member of the component");
#endif
    return out;
}

FieldRef FieldAt(Component& c, size_t index) { return At(c, LayoutOf(c), index); }

FieldRef FindField(Component& c, const std::string& name) {
    const Layout& l = LayoutOf(c);
    for (size_t i = 0; i < l.fields.size(); ++i)
        if (name == l.fields[i].name) return At(c, l, i);
    return FieldRef{nullptr, nullptr, nullptr};
}

}  // namespace sf
