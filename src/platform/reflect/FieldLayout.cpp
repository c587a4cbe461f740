/*
 * Turns one run of a component's Reflect into a reusable description of its type: where each field
 * lies, findable by name or by FieldKey. Positions are measured on a sample object, so they hold
 * only for objects of exactly that type.
 */
#include "platform/reflect/FieldLayout.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Component.h"

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace sf {
namespace {
class Lister : public FieldSink {
public:
    std::vector<FieldRef> fields;
    void OnField(const FieldRef& f) override { fields.push_back(f); }
};
}  // namespace

FieldLayout::FieldLayout(Component& c) {
    Lister l;
    Reflector r(&l, nullptr);
    c.Reflect(r);
    _fields = std::move(l.fields);
    _offsets.reserve(_fields.size());
    for (size_t i = 0; i < _fields.size(); ++i) {
        FieldRef& f = _fields[i];
        // Measured from the Component base; the sample's own pointer is then cleared, as the
        // layout can outlive it.
        _offsets.push_back(static_cast<char*>(f.ptr) - reinterpret_cast<char*>(&c));
        f.ptr = nullptr;
        _byName.try_emplace(f.name, i);  // a name listed twice finds its first field
    }
}

const FieldLayout& FieldLayout::OfLoose(Component& c) {
    static std::unordered_map<std::type_index, std::unique_ptr<const FieldLayout>> loose;
    // typeid of a reference gives the dynamic type, so a derived object gets its own layout.
    auto [it, added] = loose.try_emplace(std::type_index(typeid(c)));
    if (added) it->second = std::make_unique<const FieldLayout>(c);
    return *it->second;
}

std::optional<size_t> FieldLayout::IndexOf(std::string_view name) const {
    auto it = _byName.find(name);
    if (it == _byName.end()) return std::nullopt;
    return it->second;
}

std::optional<size_t> FieldLayout::IndexOfNew(const FieldKey& key) const {
    // Grows to cover every key made so far, not just this one.
    if (key.Id() >= _byKey.size()) _byKey.resize(FieldKey::Count(), kUnknown);
    int32_t& place = _byKey[key.Id()];
    if (place == kUnknown) {
        const std::optional<size_t> found = IndexOf(key.Name());
        // A miss is remembered too, so the name is searched once per key.
        place = found ? int32_t(*found) : kNone;
    }
    if (place == kNone) return std::nullopt;
    return size_t(place);
}

}  // namespace sf
