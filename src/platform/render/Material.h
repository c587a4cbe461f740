#pragma once
// Material: a named surface look in assets/materials/<name>.json — a colour, and whether light
// shades it ("unlit": true for flashes and glowing things). Renderers take a material's look.

#include <memory>
#include <string>

#include "platform/reflect/FieldCodec.h"

namespace sf {

class Material {
public:
    Color color;
    bool unlit = false;
    std::string name;

    /// The material of that name (loaded once); throws ContentError when missing or malformed.
    static std::shared_ptr<const Material> Load(const std::string& name);
    static const char* AssetLabel() { return "a material"; }
    static bool Check(const std::string& name, std::string& why);
};

}  // namespace sf
