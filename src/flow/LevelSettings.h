#pragma once
// LevelSettings: placed once in a level's scene, it says which lighting style the level is
// played in. It holds data only; ApplyLevelSettings reads it once the level has loaded.

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"

#include <string>

/// How far a level's camera sees and how thick its fog is.
enum class LevelLightingStyle { Default = 0, FogFar = 1, FogMedium = 2 };

SF_ENUM_NAMES(LevelLightingStyle, {"Default", LevelLightingStyle::Default}, {"FogFar", LevelLightingStyle::FogFar},
              {"FogMedium", LevelLightingStyle::FogMedium});

class LevelSettings : public sf::Component {
    SF_COMPONENT(LevelSettings)
public:
    void Reflect(sf::Reflector& r) override;

    /// "Level1 (LevelSettings)": the object's name and the component type.
    std::string Description() const;

    LevelLightingStyle LightingStyle = LevelLightingStyle::Default;
};
