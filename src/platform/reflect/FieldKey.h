#pragma once
// FieldKey: a field name made once into a small number, for a caller that asks for the same
// field of many objects every frame (the bot asks each NPC part it sees for its kind). Each
// type's layout answers a key by position, once it has looked the name up for that type; a
// plain name costs a hash of the text on every call.
//
//   static const sf::FieldKey kKind("_dinoType");
//   sf::FieldRef f = sf::FindField(component, kKind);

#include <cstdint>
#include <string>
#include <string_view>

namespace sf {

class FieldKey {
public:
    explicit FieldKey(std::string_view name);

    const std::string& Name() const { return *_name; }
    /// Equal for keys made from the same name; counted from 0.
    uint32_t Id() const { return _id; }
    /// How many distinct names have keys so far.
    static uint32_t Count();

private:
    const std::string* _name;
    uint32_t _id;
};

}  // namespace sf
