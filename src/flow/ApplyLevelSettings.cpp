#include "flow/ApplyLevelSettings.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(ApplyLevelSettings);

void ApplyLevelSettings::Reflect(sf::Reflector& r) {
    r.Field("_camera", _camera);
    r.Method("Init", &ApplyLevelSettings::Init);
}

bool ApplyLevelSettings::StyleOf(LevelLightingStyle style, Style& out) {
    switch (style) {
        case LevelLightingStyle::Default: out = {1000.f, false, 0.f, 0.f}; return true;
        case LevelLightingStyle::FogFar: out = {200.f, true, 75.f, 170.f}; return true;
        case LevelLightingStyle::FogMedium: out = {200.f, true, 45.f, 100.f}; return true;
    }
    return false;
}

void ApplyLevelSettings::Init() {
    LevelSettings* settings = sf::FindObjectOfType<LevelSettings>();
    sf::Log::Info("settings = " + (settings ? settings->Description() : std::string()));
    SetLighting(settings ? settings->LightingStyle : LevelLightingStyle::Default);
}

void ApplyLevelSettings::SetLighting(LevelLightingStyle lightingStyle) {
    sf::Log::Info("SetLighting = " + sf::EnumToString(lightingStyle));
    Style style;
    if (!StyleOf(lightingStyle, style)) return;
    // The level's player brings the camera that draws; the shared one stands by for a level
    // without a camera of its own.
    sf::Camera* drawing = sf::Camera::Main();
    if (!drawing && _camera) {
        _camera->SetEnabled(true);
        drawing = _camera.Get();
    }
    if (_camera) _camera->_farClip = style.farClip;
    if (drawing) drawing->_farClip = style.farClip;
    // Only on, start and end: the colour stays whatever the level's look made it.
    sf::FogSettings& fog = sf::RenderSettings::Fog;
    fog.enabled = style.fog;
    if (style.fog) {
        fog.start = style.fogStart;
        fog.end = style.fogEnd;
    }
}
