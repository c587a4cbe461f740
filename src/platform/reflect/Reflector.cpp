/*
 * Answers field queries by taking the layout shared by the component's type and rebasing a place
 * in it onto the object in hand, so a returned pointer belongs to that one object. A name or kept
 * key is first turned into a place, and a miss gives a FieldRef of nulls.
 */
#include "platform/reflect/Reflector.h"

#include "platform/reflect/FieldLayout.h"
#include "platform/scene/Component.h"

#include <cassert>
#include <cstring>

namespace sf {

std::vector<FieldRef> ListFields(Component& c) {
    const FieldLayout& l = FieldLayout::Of(c);
    std::vector<FieldRef> out;
    out.reserve(l.Size());
    for (size_t i = 0; i < l.Size(); ++i) out.push_back(l.At(c, i));
#ifndef NDEBUG
    // Runs Reflect again on this object: a field living outside the component would sit at another
    // offset here than in the object the layout was built from.
    const FieldLayout fresh(c);
    assert(fresh.Size() == out.size() && "a Reflect lists other fields on another object of the same type");
    for (size_t i = 0; i < out.size(); ++i) {
        const FieldRef f = fresh.At(c, i);
        assert(f.ptr == out[i].ptr && f.codec == out[i].codec && std::strcmp(f.name, out[i].name) == 0 &&
               "a Reflect lists a field that is not a member of the component");
    }
#endif
    return out;
}

FieldRef FieldAt(Component& c, size_t index) { return FieldLayout::Of(c).At(c, index); }

FieldRef FindField(Component& c, std::string_view name) {
    const FieldLayout& l = FieldLayout::Of(c);
    if (auto i = l.IndexOf(name)) return l.At(c, *i);
    return FieldRef{nullptr, nullptr, nullptr};
}

FieldRef FindField(Component& c, const FieldKey& key) {
    const FieldLayout& l = FieldLayout::Of(c);
    if (auto i = l.IndexOf(key)) return l.At(c, *i);
    return FieldRef{nullptr, nullptr, nullptr};
}

}  // namespace sf
