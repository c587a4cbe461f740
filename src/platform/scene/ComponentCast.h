#pragma once
// ComponentCast: dynamic_cast<T*> of a component, remembered for each component type. A
// dynamic_cast walks the class tree (comparing type names on the way) every time it is asked;
// the sync of moved physics objects and the searches by type ask it of every component of every
// object they pass, frame after frame, for the same few dozen types. The answer, and the
// pointer adjustment of a second base, depend only on the component's own type, which the
// object it is attached to records; a component that is not attached falls back to the cast.
// Each target type keeps its answers in a table by the component type's index; a known answer
// is a load and an add where the cast is asked, and only the first asking calls out.

#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sf {
namespace detail {
constexpr std::ptrdiff_t kCastNot = PTRDIFF_MIN, kCastUnknown = PTRDIFF_MIN + 1;
/// T's answers, by component type index: an offset, kCastNot or kCastUnknown.
template <class T> inline std::vector<std::ptrdiff_t> castOffsets;

template <class T> [[gnu::noinline]] T* CastAndRemember(Component* c) {
    const ComponentTypeInfo* type = c->TypeInfo();
    if (!type) return dynamic_cast<T*>(c);
    std::vector<std::ptrdiff_t>& offsets = castOffsets<T>;
    if (type->index >= offsets.size()) offsets.resize(ComponentTypeInfo::Count(), kCastUnknown);
    T* t = dynamic_cast<T*>(c);
    offsets[type->index] = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kCastNot;
    return t;
}
}  // namespace detail

template <class T> T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    if (const ComponentTypeInfo* type = c->TypeInfo()) {
        const std::vector<std::ptrdiff_t>& offsets = detail::castOffsets<T>;
        if (type->index < offsets.size()) {
            const std::ptrdiff_t offset = offsets[type->index];
            if (offset == detail::kCastNot) return nullptr;
            if (offset != detail::kCastUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
        }
    }
    return detail::CastAndRemember<T>(c);
}

template <class T> const T* ComponentCast(const Component* c) { return ComponentCast<T>(const_cast<Component*>(c)); }

}  // namespace sf
