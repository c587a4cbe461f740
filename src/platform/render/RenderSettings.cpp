#include "platform/render/RenderSettings.h"

#include "platform/console/Console.h"
#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/engine/EngineSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace sf {

Color RenderSettings::Ambient{0.45f, 0.47f, 0.52f, 1.f};
glm::vec3 RenderSettings::SunDirection{-0.35f, -0.85f, 0.4f};
Color RenderSettings::SunColor{1.f, 0.96f, 0.88f, 1.f};
Color RenderSettings::SkyTop{0.32f, 0.52f, 0.82f, 1.f};
Color RenderSettings::SkyHorizon{0.72f, 0.8f, 0.88f, 1.f};
FogSettings RenderSettings::Fog;

namespace {
float g_aspect = 16.f / 9.f;

void ResetDefaults() {
    RenderSettings::Ambient = {0.45f, 0.47f, 0.52f, 1.f};
    RenderSettings::SunDirection = {-0.35f, -0.85f, 0.4f};
    RenderSettings::SunColor = {1.f, 0.96f, 0.88f, 1.f};
    RenderSettings::SkyTop = {0.32f, 0.52f, 0.82f, 1.f};
    RenderSettings::SkyHorizon = {0.72f, 0.8f, 0.88f, 1.f};
    RenderSettings::Fog = FogSettings{};
}

// Reads one settings object (a scene's, or a look's) over the current values. `where` names it
// in error lines; a bad value is reported and skipped, never thrown, so a typo in a scene's
// settings cannot stop the scene from loading.
class SettingsReader {
public:
    explicit SettingsReader(std::string where) : _where(std::move(where)) {}

    /// Whether some object read so far gave the fog a colour of its own.
    bool FogColourGiven() const { return _fogColour; }

    void Read(const nlohmann::json& s, bool lookAllowed) {
        for (auto& [key, value] : s.items()) {
            if (key == "comment" || key.rfind("//", 0) == 0) continue;
            if (key == "look" && lookAllowed) continue;  // read first, by the caller
            if (key == "ambient") Colour(value, key, RenderSettings::Ambient);
            else if (key == "sunColor") Colour(value, key, RenderSettings::SunColor);
            else if (key == "skyTop") Colour(value, key, RenderSettings::SkyTop);
            else if (key == "skyHorizon") Colour(value, key, RenderSettings::SkyHorizon);
            else if (key == "sunDirection") Direction(value);
            else if (key == "fog") FogObject(value);
            else Error(fmt::format("unknown key \"{}\" (expected look, ambient, sunDirection, sunColor, skyTop, "
                                   "skyHorizon or fog)", key));
        }
    }

    void Error(const std::string& what) const { Log::Errorf("render settings of {}: {}", _where, what); }

private:
    void Colour(const nlohmann::json& j, const std::string& key, Color& out) {
        std::string err;
        Color c = out;
        if (detail::ReadColor(j, c, err)) out = c;
        else Error(fmt::format("\"{}\" is not {}", key, err.empty() ? "a colour" : err));
    }

    void Direction(const nlohmann::json& j) {
        float v[3];
        int count = 0;
        if (!detail::ReadFloats(j, v, 3, 3, count)) return Error("\"sunDirection\" is not an array of 3 numbers");
        glm::vec3 d(v[0], v[1], v[2]);
        if (glm::length(d) < 1e-6f) return Error("\"sunDirection\" has no length");
        RenderSettings::SunDirection = glm::normalize(d);
    }

    void FogObject(const nlohmann::json& f) {
        if (!f.is_object()) return Error("\"fog\" is not an object {\"enabled\", \"start\", \"end\", \"color\"}");
        auto& fog = RenderSettings::Fog;
        fog.enabled = true;
        for (auto& [key, value] : f.items()) {
            if (key == "enabled") {
                if (value.is_boolean()) fog.enabled = value.get<bool>();
                else Error("\"fog/enabled\" is not true or false");
            } else if (key == "start" || key == "end") {
                if (!value.is_number()) Error(fmt::format("\"fog/{}\" is not a number of metres", key));
                else (key == "start" ? fog.start : fog.end) = value.get<float>();
            } else if (key == "color") {
                std::string err;
                Color c = fog.color;
                if (detail::ReadColor(value, c, err)) {
                    fog.color = c;
                    _fogColour = true;
                } else {
                    Error("\"fog/color\" is not " + (err.empty() ? std::string("a colour") : err));
                }
            } else {
                Error(fmt::format("unknown key \"fog/{}\" (expected enabled, start, end or color)", key));
            }
        }
    }

    std::string _where;
    bool _fogColour = false;
};

// The looks file, read when a look is asked for (scene loads are rare, and tests switch the
// assets folder). Null, with an error line, when it cannot be read.
nlohmann::json LoadLooks() {
    const std::string path = Assets::Path("config/looks.json");
    try {
        nlohmann::json looks = JsonFile::Load(path);
        if (looks.is_object()) return looks;
        Log::Errorf("render settings: {} is not an object of named looks", path);
    } catch (const ContentError& e) {
        Log::Errorf("render settings: {}", e.what());
    }
    return nullptr;
}

std::string KnownLooks(const nlohmann::json& looks) {
    std::string names;
    if (looks.is_object())
        for (auto& [name, look] : looks.items())
            if (look.is_object()) names += (names.empty() ? "" : ", ") + name;
    return names.empty() ? "none" : names;
}

// Reads the named look over the current values; false (an error line through `reader`) when
// there is no such look. `fogColour` tells whether the look gave its fog a colour of its own.
bool ReadLook(const std::string& name, const SettingsReader& reader, bool& fogColour) {
    fogColour = false;
    nlohmann::json looks = LoadLooks();
    if (looks.is_null()) return false;
    if (!looks.contains(name) || !looks[name].is_object()) {
        reader.Error(fmt::format("no look \"{}\" (looks: {})", name, KnownLooks(looks)));
        return false;
    }
    SettingsReader lookReader("look \"" + name + "\"");
    lookReader.Read(looks[name], false);
    fogColour = lookReader.FogColourGiven();
    return true;
}

// Applies each loaded scene's settings (an additive scene's settings replace the current ones,
// as a level's look replaces the frame's; the next single scene starts from the defaults again).
class RenderSettingsSystem : public EngineSystem {
public:
    RenderSettingsSystem() {
        Console::Register("look <name>", "shows the scene under a named look (Day, Dusk, Overcast, Night)",
                          [](const std::vector<std::string>& a) {
                              if (a.size() != 1) return ConsoleResult::Fail("Usage: look <name>");
                              nlohmann::json looks = LoadLooks();
                              if (!looks.is_object() || !looks.contains(a[0]) || !looks[a[0]].is_object())
                                  return ConsoleResult::Fail(fmt::format("no look \"{}\" (looks: {})", a[0], KnownLooks(looks)));
                              RenderSettings::ApplyLook(a[0]);
                              return ConsoleResult::Ok("look " + a[0]);
                          });
    }
    void SceneLoaded(Scene& scene, LoadMode mode) override {
        if (mode == LoadMode::Single || !scene.Settings().is_null())
            RenderSettings::Apply(scene.Settings(), "scene \"" + scene.Name() + "\"");
    }
};
SF_REGISTER_SYSTEM(RenderSettingsSystem);
}  // namespace

void RenderSettings::Apply(const nlohmann::json& s, const std::string& source) {
    ResetDefaults();
    if (s.is_null()) return;
    SettingsReader reader(source.empty() ? std::string("a scene") : source);
    if (!s.is_object()) return reader.Error("the settings are not an object");
    bool lookFogColour = false;
    if (s.contains("look")) {
        if (s["look"].is_string()) ReadLook(s["look"].get<std::string>(), reader, lookFogColour);
        else reader.Error("\"look\" is not the name of a look");
    }
    reader.Read(s, true);
    if (!lookFogColour && !reader.FogColourGiven()) Fog.color = SkyHorizon;
}

bool RenderSettings::ApplyLook(const std::string& name) {
    const FogSettings fog = Fog;
    ResetDefaults();
    bool fogColour = false;
    const bool found = ReadLook(name, SettingsReader("the look command"), fogColour);
    // Whether there is fog, and how far, is the scene's business, not the look's.
    const Color colour = fogColour ? Fog.color : SkyHorizon;
    Fog = fog;
    Fog.color = colour;
    return found;
}

std::vector<std::string> RenderSettings::LookNames() {
    std::vector<std::string> names;
    nlohmann::json looks = LoadLooks();
    if (looks.is_object())
        for (auto& [name, look] : looks.items())
            if (look.is_object()) names.push_back(name);
    return names;
}

float RenderSettings::Aspect() { return g_aspect; }
void RenderSettings::SetAspect(float a) {
    if (a > 0) g_aspect = a;
}

}  // namespace sf
