/*
 * Checks what the render components work out for themselves, with no frame read back: a material's
 * look, fog settings, visibility and the life of particles. Each test builds its objects through
 * the scene manager, sets their fields directly, and then asks them at once or after stepping
 * frames. Fog settings and the headless flag are static, so the tests that change them put them
 * back before they end.
 */
#include "TestEngine.h"

#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"

namespace {

class RenderModel : public sftest::EngineTest {};

TEST_F(RenderModel, MaterialsGiveRenderersTheirLook) {
    auto* r = sf::SceneManager::CreateGameObject("Box")->AddComponent<sf::MeshRenderer>();
    ASSERT_TRUE(r->SetMaterial("Glow"));
    EXPECT_FLOAT_EQ(r->_color.b, 0.3f);
    EXPECT_TRUE(r->_unlit);
    EXPECT_EQ(r->MaterialName(), "Glow");
    sf::LogCapture log;
    // This material is found but holds the unknown key "colour", which makes the whole change fail
    // instead of applying in part.
    EXPECT_FALSE(r->SetMaterial("Typo"));
    EXPECT_TRUE(log.Contains("Typo.json at /colour: unknown key")) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_FALSE(r->SetMaterial("../secret"));
    EXPECT_EQ(r->MaterialName(), "Glow") << "a failed change keeps the material";
}

// A wrong value in a scene's settings is named with the file and pointer and keeps its default;
// the values beside it still apply.
TEST_F(RenderModel, ASceneSettingThatIsWrongIsNamedAndKeepsItsDefault) {
    const float defaultEnd = sf::FogSettings{}.end;
    // A string, a valid JSON number too large for a float (whose limit is about 3.4e38), and a
    // negative distance.
    for (const char* end : {R"("far")", "1e39", "-5"}) {
        sf::LogCapture log;
        sf::RenderSettings::Apply(sf::json::parse(std::string(R"({"fog": {"start": 10, "end": )") + end + "}}"), "Foggy.json");
        EXPECT_TRUE(log.Contains("Foggy.json at /settings/fog/end: expected")) << end;
        // Exactly one line: the good "start" beside it draws no complaint.
        EXPECT_EQ(log.Lines().size(), 1u) << end;
        EXPECT_TRUE(sf::RenderSettings::Fog.enabled) << end;
        EXPECT_FLOAT_EQ(sf::RenderSettings::Fog.start, 10.f) << end;
        EXPECT_FLOAT_EQ(sf::RenderSettings::Fog.end, defaultEnd) << end;
    }
    sf::RenderSettings::Apply(nullptr);
}

TEST_F(RenderModel, VisibilityFollowsTheCameraFrustumAndFarClip) {
    auto* cam = sf::SceneManager::CreateGameObject("Cam")->AddComponent<sf::Camera>();
    cam->_farClip = 50.f;
    auto make = [](glm::vec3 at) {
        auto* r = sf::SceneManager::CreateGameObject("R")->AddComponent<sf::MeshRenderer>();
        r->transform().SetPosition(at);
        return r;
    };
    // The camera looks along +z from the origin with its far clip at 50, so depth 49 is seen and
    // 60 is not. The last case is near enough but lies about 72 degrees off the axis (30 across,
    // 10 ahead).
    struct Case {
        glm::vec3 at;
        bool visible;
    } cases[] = {{{0, 0, 10}, true}, {{0, 0, -10}, false}, {{0, 0, 49}, true}, {{0, 0, 60}, false}, {{30, 0, 10}, false}};
    for (auto& c : cases) EXPECT_EQ(make(c.at)->IsVisible(), c.visible) << c.at.x << "," << c.at.z;
    cam->transform().SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(make({0, 0, -10})->IsVisible()) << "turned round, the camera sees behind";
    cam->SetEnabled(false);
    EXPECT_FALSE(make({0, 0, -10})->IsVisible()) << "no enabled camera sees nothing";
}

TEST_F(RenderModel, ParticlesFlyFallAndDie) {
    sf::Device::SetHeadless(false);  // in a window, where they are drawn
    auto* e = sf::SceneManager::CreateGameObject("Shells")->AddComponent<sf::ParticleEmitter>();
    // With no jitter or spread the count is predictable: 60 a second over 15 frames of 1/60 s
    // gives about 15, and none has yet reached its 0.5 s.
    e->_rate = 60.f;
    e->_lifetime = 0.5f;
    e->_lifetimeJitter = 0.f;
    e->_direction = {1, 0, 0};
    e->_spread = 0.f;
    e->_speedJitter = 0.f;
    e->_floorY = -0.5f;
    Frames(15);
    ASSERT_FALSE(e->Particles().empty());
    size_t live = e->Particles().size();
    EXPECT_NEAR(float(live), 15.f, 2.f);
    auto& first = e->Particles().front();
    EXPECT_GT(first.position.x, 0.3f) << "thrown along the direction";
    EXPECT_LT(first.position.y, 0.f) << "and falling";
    e->SetEmitting(false);
    // 40 frames outlast the 30 that the youngest particle can live.
    Frames(40);
    EXPECT_TRUE(e->Particles().empty());
    EXPECT_FALSE(e->IsAlive());
    // A direct burst works with emitting switched off, but stops at the emitter's maximum.
    e->Emit(500);
    EXPECT_EQ(e->Particles().size(), size_t(e->_maxParticles));
    sf::Device::SetHeadless(true);
}

// Headless the particles are not moved, but the same ones live and die as in a window.
TEST_F(RenderModel, HeadlessParticlesLiveAndDieAsInAWindow) {
    // Indexed by the headless flag: 0 for the window, 1 for headless.
    std::vector<size_t> counts[2];
    for (bool headless : {false, true}) {
        sf::Device::SetHeadless(headless);
        sf::Random::Seed(12345);  // the emitter seeds its own generator from the game's
        auto* e = sf::SceneManager::CreateGameObject("Sparks")->AddComponent<sf::ParticleEmitter>();
        e->_rate = 90.f;
        e->_lifetime = 0.3f;
        e->_lifetimeJitter = 0.2f;
        for (int i = 0; i < 70; ++i) {
            // The 45 frames left are 0.75 s, longer than even 0.3 + 0.2 s of life.
            if (i == 25) e->SetEmitting(false);
            Frames(1);
            counts[headless].push_back(e->Particles().size());
        }
        EXPECT_TRUE(e->Particles().empty());
        sf::SceneManager::Destroy(e->gameObject());
        // Lets the destroyed emitter go before the next pass starts.
        Frames(1);
    }
    sf::Device::SetHeadless(true);
    EXPECT_EQ(counts[0], counts[1]);
}

}  // namespace
