#pragma once
// ApplyLevelSettings: puts a level's lighting style into effect — how far the camera sees and
// the linear fog's start and end. The fog keeps the colour the loaded scenes gave it, so a level
// that brings its own look still has that look in its fog. It sits on level mode's shared
// camera, which stands by switched off, and sets the view distance of the camera that draws the
// level (the level player's); when the level brought no camera the shared one comes on.

#include "flow/LevelSettings.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

class ApplyLevelSettings : public sf::Component {
    SF_COMPONENT(ApplyLevelSettings)
public:
    /// One row of the styles' table: far clipping distance and fog, metres.
    struct Style {
        float farClip;
        bool fog;
        float fogStart;
        float fogEnd;
    };
    /// The row of a style; false for a value outside the enumeration.
    static bool StyleOf(LevelLightingStyle style, Style& out);

    void Reflect(sf::Reflector& r) override;

    /// Finds the loaded scenes' LevelSettings and applies its style (Default without one).
    void Init();
    /// Applies one style; a value outside the enumeration changes nothing.
    void SetLighting(LevelLightingStyle lightingStyle);

    sf::Ref<sf::Camera> _camera;
};
