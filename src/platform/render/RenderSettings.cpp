#include "platform/render/RenderSettings.h"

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

void ReadColor(const nlohmann::json& s, const char* key, Color& c) {
    if (!s.contains(key)) return;
    std::string err;
    if (!detail::ReadColor(s[key], c, err)) Log::Errorf("render settings: \"{}\" is not {}", key, err);
}

// Applies each loaded scene's settings (an additive scene's settings replace the current ones,
// as a level's lighting style replaces the frame's).
class RenderSettingsSystem : public EngineSystem {
public:
    void SceneLoaded(Scene& scene, LoadMode mode) override {
        if (mode == LoadMode::Single || !scene.Settings().is_null()) RenderSettings::Apply(scene.Settings());
    }
};
SF_REGISTER_SYSTEM(RenderSettingsSystem);
}  // namespace

void RenderSettings::Apply(const nlohmann::json& s) {
    Ambient = {0.45f, 0.47f, 0.52f, 1.f};
    SunDirection = {-0.35f, -0.85f, 0.4f};
    SunColor = {1.f, 0.96f, 0.88f, 1.f};
    SkyTop = {0.32f, 0.52f, 0.82f, 1.f};
    SkyHorizon = {0.72f, 0.8f, 0.88f, 1.f};
    Fog = FogSettings{};
    if (!s.is_object()) return;
    ReadColor(s, "ambient", Ambient);
    ReadColor(s, "sunColor", SunColor);
    ReadColor(s, "skyTop", SkyTop);
    ReadColor(s, "skyHorizon", SkyHorizon);
    if (s.contains("sunDirection") && s["sunDirection"].is_array() && s["sunDirection"].size() == 3) {
        glm::vec3 d(s["sunDirection"][0].get<float>(), s["sunDirection"][1].get<float>(), s["sunDirection"][2].get<float>());
        if (glm::length(d) > 1e-6f) SunDirection = glm::normalize(d);
    }
    if (s.contains("fog") && s["fog"].is_object()) {
        auto& f = s["fog"];
        Fog.enabled = f.value("enabled", true);
        Fog.start = f.value("start", Fog.start);
        Fog.end = f.value("end", Fog.end);
        Fog.color = SkyHorizon;
        ReadColor(f, "color", Fog.color);
    }
}

float RenderSettings::Aspect() { return g_aspect; }
void RenderSettings::SetAspect(float a) {
    if (a > 0) g_aspect = a;
}

}  // namespace sf
