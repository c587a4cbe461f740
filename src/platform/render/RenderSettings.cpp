#include "platform/render/RenderSettings.h"

#include "platform/console/Console.h"
#include "platform/content/Assets.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/EngineSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>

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

// Runs one checked step; a wrong value is logged and the rest still apply, so a typo in a
// scene's settings never stops the scene from loading.
template <class F> void Checked(F&& step) {
    try {
        step();
    } catch (const ContentError& e) {
        Log::Errorf("render settings: {}", e.what());
    }
}

// Reads one setting when present.
template <class F> void Read(const JsonReader& s, const char* key, F&& apply) {
    if (s.Has(key)) Checked([&] { apply(s[key]); });
}

// Reads the lighting, sky and fog keys of a scene's settings or of a look over the current
// values; returns whether they gave the fog a colour of its own.
bool ReadValues(const JsonReader& s, bool lookAllowed) {
    Checked([&] {
        if (lookAllowed) s.OnlyKeys({"look", "ambient", "sunDirection", "sunColor", "skyTop", "skyHorizon", "fog"});
        else s.OnlyKeys({"ambient", "sunDirection", "sunColor", "skyTop", "skyHorizon", "fog"});
    });
    bool fogColour = false;
    Read(s, "ambient", [](const JsonReader& v) { RenderSettings::Ambient = v.Get<Color>(); });
    Read(s, "sunColor", [](const JsonReader& v) { RenderSettings::SunColor = v.Get<Color>(); });
    Read(s, "skyTop", [](const JsonReader& v) { RenderSettings::SkyTop = v.Get<Color>(); });
    Read(s, "skyHorizon", [](const JsonReader& v) { RenderSettings::SkyHorizon = v.Get<Color>(); });
    Read(s, "sunDirection", [](const JsonReader& v) {
        glm::vec3 d = v.Get<glm::vec3>();
        if (glm::length(d) < 1e-6f) v.Fail("expected a direction, not a zero vector");
        RenderSettings::SunDirection = glm::normalize(d);
    });
    Read(s, "fog", [&](const JsonReader& f) {
        f.ExpectObject("fog settings {\"enabled\", \"start\", \"end\", \"color\"}");
        Checked([&] { f.OnlyKeys({"enabled", "start", "end", "color"}); });
        FogSettings& fog = RenderSettings::Fog;
        fog.enabled = true;
        Read(f, "enabled", [&](const JsonReader& v) { fog.enabled = v.Get<bool>(); });
        Read(f, "start", [&](const JsonReader& v) { fog.start = v.Get<float>(0.f, 1e6f); });
        Read(f, "end", [&](const JsonReader& v) { fog.end = v.Get<float>(0.f, 1e6f); });
        Read(f, "color", [&](const JsonReader& v) {
            fog.color = v.Get<Color>();
            fogColour = true;
        });
    });
    return fogColour;
}

// The looks file, read when a look is asked for (scene loads are rare, and tests switch the
// assets folder). Null, with an error line, when it cannot be read.
json LoadLooks() {
    const std::string path = Assets::Path("config/looks.json");
    try {
        json looks = JsonFile::Load(path);
        JsonReader(looks, path).ExpectObject("an object of named looks");
        return looks;
    } catch (const ContentError& e) {
        Log::Errorf("render settings: {}", e.what());
    }
    return nullptr;
}

std::vector<std::string> NamesOf(const json& looks) {
    std::vector<std::string> names;
    if (looks.is_object())
        for (auto& [name, look] : looks.items())
            if (look.is_object()) names.push_back(name);
    return names;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

// Reads the named look over the current values; `at` is where the name was given (for the
// error when there is no such look). Sets fogColour when the look colours its own fog.
bool ReadLook(const std::string& name, const JsonReader* at, bool& fogColour) {
    fogColour = false;
    json looks = LoadLooks();
    if (looks.is_null()) return false;
    if (!looks.contains(name) || !looks[name].is_object()) {
        std::string why = "no look \"" + name + "\" (looks: " + Listed(NamesOf(looks)) + ")";
        if (at) Checked([&] { at->Fail(why); });
        else Log::Errorf("render settings: {}", why);
        return false;
    }
    fogColour = ReadValues(JsonReader(looks[name], Assets::Path("config/looks.json"), "/" + name), false);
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
                              auto names = RenderSettings::LookNames();
                              if (std::find(names.begin(), names.end(), a[0]) == names.end())
                                  return ConsoleResult::Fail("no look \"" + a[0] + "\" (looks: " + Listed(names) + ")");
                              RenderSettings::ApplyLook(a[0]);
                              return ConsoleResult::Ok("look " + a[0]);
                          });
    }
    void SceneLoaded(Scene& scene, LoadMode mode) override {
        if (mode == LoadMode::Single || !scene.Settings().is_null())
            RenderSettings::Apply(scene.Settings(), Assets::Path("scenes/" + scene.Name() + ".json"));
    }
};
SF_REGISTER_SYSTEM(RenderSettingsSystem);
}  // namespace

void RenderSettings::Apply(const nlohmann::json& settings, const std::string& file) {
    ResetDefaults();
    if (settings.is_null()) return;
    JsonReader s(settings, file, "/settings");
    if (!s.IsObject()) {
        Log::Errorf("render settings: {} at /settings: expected an object, not {}", file, s.Describe());
        return;
    }
    bool lookFogColour = false;
    Read(s, "look", [&](const JsonReader& v) { ReadLook(v.Get<std::string>(), &v, lookFogColour); });
    const bool ownFogColour = ReadValues(s, true);
    if (!lookFogColour && !ownFogColour) Fog.color = SkyHorizon;
}

bool RenderSettings::ApplyLook(const std::string& name) {
    const FogSettings fog = Fog;
    ResetDefaults();
    bool fogColour = false;
    const bool found = ReadLook(name, nullptr, fogColour);
    // Whether there is fog, and how far, is the scene's business, not the look's.
    const Color colour = fogColour ? Fog.color : SkyHorizon;
    Fog = fog;
    Fog.color = colour;
    return found;
}

std::vector<std::string> RenderSettings::LookNames() { return NamesOf(LoadLooks()); }

float RenderSettings::Aspect() { return g_aspect; }
void RenderSettings::SetAspect(float a) {
    if (a > 0) g_aspect = a;
}

}  // namespace sf
