#include "platform/render/RenderSettings.h"

#include "platform/content/Assets.h"
#include "platform/content/JsonReader.h"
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

// Reads one setting; a wrong one is logged and the rest still apply.
template <class F> void Read(const JsonReader& s, const char* key, F&& apply) {
    if (!s.Has(key)) return;
    try {
        apply(s[key]);
    } catch (const ContentError& e) {
        Log::Errorf("render settings: {}", e.what());
    }
}

// Applies each loaded scene's settings (an additive scene's settings replace the current ones,
// as a level's lighting style replaces the frame's).
class RenderSettingsSystem : public EngineSystem {
public:
    void SceneLoaded(Scene& scene, LoadMode mode) override {
        if (mode == LoadMode::Single || !scene.Settings().is_null()) RenderSettings::Apply(scene.Settings(), Assets::Path("scenes/" + scene.Name() + ".json"));
    }
};
SF_REGISTER_SYSTEM(RenderSettingsSystem);
}  // namespace

void RenderSettings::Apply(const nlohmann::json& settings, const std::string& file) {
    Ambient = {0.45f, 0.47f, 0.52f, 1.f};
    SunDirection = {-0.35f, -0.85f, 0.4f};
    SunColor = {1.f, 0.96f, 0.88f, 1.f};
    SkyTop = {0.32f, 0.52f, 0.82f, 1.f};
    SkyHorizon = {0.72f, 0.8f, 0.88f, 1.f};
    Fog = FogSettings{};
    if (settings.is_null()) return;
    JsonReader s(settings, file, "/settings");
    if (!s.IsObject()) {
        Log::Errorf("render settings: {} at /settings: expected an object, not {}", file, s.Describe());
        return;
    }
    Read(s, "ambient", [](const JsonReader& v) { Ambient = v.Get<Color>(); });
    Read(s, "sunColor", [](const JsonReader& v) { SunColor = v.Get<Color>(); });
    Read(s, "skyTop", [](const JsonReader& v) { SkyTop = v.Get<Color>(); });
    Read(s, "skyHorizon", [](const JsonReader& v) { SkyHorizon = v.Get<Color>(); });
    Read(s, "sunDirection", [](const JsonReader& v) {
        glm::vec3 d = v.Get<glm::vec3>();
        if (glm::length(d) > 1e-6f) SunDirection = glm::normalize(d);
    });
    Read(s, "fog", [](const JsonReader& f) {
        f.ExpectObject("fog settings {\"enabled\", \"start\", \"end\", \"color\"}");
        Fog.enabled = true;
        Fog.color = SkyHorizon;
        Read(f, "enabled", [](const JsonReader& v) { Fog.enabled = v.Get<bool>(); });
        Read(f, "start", [](const JsonReader& v) { Fog.start = v.Get<float>(0.f, 1e6f); });
        Read(f, "end", [](const JsonReader& v) { Fog.end = v.Get<float>(0.f, 1e6f); });
        Read(f, "color", [](const JsonReader& v) { Fog.color = v.Get<Color>(); });
    });
}

float RenderSettings::Aspect() { return g_aspect; }
void RenderSettings::SetAspect(float a) {
    if (a > 0) g_aspect = a;
}

}  // namespace sf
