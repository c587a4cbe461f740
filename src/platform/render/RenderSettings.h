#pragma once
// RenderSettings: the scene's lighting, sky and fog, read from a scene's "settings" object at
// load (keys "ambient", "sunDirection", "sunColor", "skyTop", "skyHorizon", "fog": {"enabled",
// "start", "end", "color"}) and changeable by game code. Kept headless as well, so the game
// reads and sets the same values in every mode.

#include "platform/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <string>

namespace sf {

struct FogSettings {
    bool enabled = false;
    float start = 60.f;  ///< metres, linear fog
    float end = 400.f;
    Color color{0.72f, 0.8f, 0.88f, 1.f};
};

class RenderSettings {
public:
    static Color Ambient;
    static glm::vec3 SunDirection;  ///< towards which the sunlight travels
    static Color SunColor;
    static Color SkyTop;
    static Color SkyHorizon;
    static FogSettings Fog;

    /// Back to the defaults, then the scene's settings (null: defaults only). A value that is
    /// wrong keeps its default and logs an error naming the file and the JSON pointer.
    static void Apply(const nlohmann::json& settings, const std::string& file = "scene settings");
    /// Width / height of the output (16:9 headless).
    static float Aspect();
    static void SetAspect(float a);
};

}  // namespace sf
