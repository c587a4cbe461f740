#pragma once
// RenderSettings: the scene's lighting, sky and fog, read from a scene's "settings" object at
// load (keys "look", "ambient", "sunDirection", "sunColor", "skyTop", "skyHorizon", "fog":
// {"enabled", "start", "end", "color"}) and changeable by game code. Kept headless as well, so
// the game reads and sets the same values in every mode.
//
// A look is a named set of those keys in assets/config/looks.json ("Day", "Dusk", "Overcast",
// "Night"); "look": "Night" in a scene's settings starts from it, and the scene's own keys go
// over it. Unless a colour is given for it, the fog takes the horizon's colour, so fog switched
// on later (a level's lighting style) blends into the look's sky.

#include "platform/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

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

    /// Back to the defaults, then the settings' look and their own keys (null: defaults only).
    /// A value that is wrong (or an unknown key or look) keeps its default and logs an error
    /// naming the file and the JSON pointer.
    static void Apply(const nlohmann::json& settings, const std::string& file = "scene settings");
    /// The defaults, then the named look, keeping whether there is fog and how far (a level's
    /// lighting style sets those); false, with an error line, when there is no such look.
    static bool ApplyLook(const std::string& name);
    /// The names of the looks in assets/config/looks.json, in name order (empty when unreadable).
    static std::vector<std::string> LookNames();
    /// Width / height of the output (16:9 headless).
    static float Aspect();
    static void SetAspect(float a);
};

}  // namespace sf
