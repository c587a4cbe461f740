#pragma once
// FieldLayout: a component type's reflected fields, each kept as its place within the object.
// Every Reflect lists members of the component itself, unconditionally, so one instance's list
// serves every object of its type. A type's layout is built the first time any of its objects
// is asked and kept with the type, with an index of the fields by name: finding a field by name
// (the bot, animation curves, the console) and applying a template then cost a look-up instead
// of a Reflect and a walk of the list.

#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/FieldKey.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sf {

class Component;

class FieldLayout {
public:
    /// Lists the fields of c's type from c itself.
    explicit FieldLayout(Component& c);

    /// The layout of c's type: kept with the type the object was attached as, or, for an
    /// object no game object holds, with its dynamic type.
    static const FieldLayout& Of(Component& c) {
        const ComponentTypeInfo* type = c.TypeInfo();
        return type ? type->Fields(c) : OfLoose(c);
    }

    size_t Size() const { return _fields.size(); }
    /// The field at that place in Reflect order, within c (index below Size()).
    FieldRef At(Component& c, size_t index) const {
        FieldRef f = _fields[index];
        f.ptr = reinterpret_cast<char*>(&c) + _offsets[index];
        return f;
    }
    /// The place of the first field listed under that name, if any.
    std::optional<size_t> IndexOf(std::string_view name) const;
    /// The same for a kept name: looked up by text once per type, then by position.
    std::optional<size_t> IndexOf(const FieldKey& key) const {
        if (key.Id() < _byKey.size() && _byKey[key.Id()] >= 0) return size_t(_byKey[key.Id()]);
        return IndexOfNew(key);
    }

private:
    static constexpr int32_t kNone = -1, kUnknown = -2;
    static const FieldLayout& OfLoose(Component& c);
    std::optional<size_t> IndexOfNew(const FieldKey& key) const;
    std::vector<FieldRef> _fields;  // ptr unused
    std::vector<std::ptrdiff_t> _offsets;
    std::unordered_map<std::string_view, size_t> _byName;  // names are the literals Reflect gives
    mutable std::vector<int32_t> _byKey;                   // by key id: a place, kNone or kUnknown
};

}  // namespace sf
