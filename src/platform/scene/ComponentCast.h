#pragma once
// ComponentCast: dynamic_cast<T*> of a component, remembered for each component type. A
// dynamic_cast walks the class tree (comparing type names on the way) every time it is asked;
// the sync of moved physics objects and the searches by type ask it of every component of every
// object they pass, frame after frame, for the same few dozen types. The answer, and the
// pointer adjustment of a second base, depend only on the component's own type, which the
// object it is attached to records; a component that is not attached falls back to the cast.
// A small table by the type's address answers a type met lately at once; the map behind it
// keeps every type met.

#include "platform/scene/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace sf {

template <class T> T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    const ComponentTypeInfo* type = c->TypeInfo();
    if (!type) return dynamic_cast<T*>(c);
    constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;
    struct Recent {
        const ComponentTypeInfo* type = nullptr;
        std::ptrdiff_t offset = kNot;
    };
    static std::array<Recent, 32> recent;
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.type != type) {
        static std::unordered_map<const ComponentTypeInfo*, std::ptrdiff_t> offsets;
        auto [it, added] = offsets.try_emplace(type, kNot);
        if (added)
            if (T* t = dynamic_cast<T*>(c))
                it->second = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
        slot = {type, it->second};
    }
    return slot.offset == kNot ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
}

template <class T> const T* ComponentCast(const Component* c) { return ComponentCast<T>(const_cast<Component*>(c)); }

}  // namespace sf
