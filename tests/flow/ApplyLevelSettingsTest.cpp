// The lighting styles: the camera's view distance and the linear fog for each style, the log
// lines that name them, the fog colour of the level's own look kept, and a level without
// LevelSettings played in the default style.

#include "core/CoreFixture.h"

#include "flow/ApplyLevelSettings.h"
#include "flow/LevelSettings.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"

#include <string>

namespace {

// One row of the style table. The start and end distances are compared only when fog is on, so the
// zeros in the Default row are fillers.
struct StyleCase {
    const char* name;
    LevelLightingStyle style;
    float farClip;
    bool fog;
    float start, end;
};

// Shares the log capture between the tests with and without parameters. The capture starts after
// the base setup and ends before the base teardown, so it lies within the engine's lifetime.
class LightingTest : public sftest::CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        log = std::make_unique<sf::LogCapture>();
    }
    void TearDown() override {
        log.reset();
        // Fog is static and the tests write it directly, so render settings are dealt with here
        // rather than left for the next test.
        sf::RenderSettings::Apply(nullptr);
        CoreEngineTest::TearDown();
    }
    std::unique_ptr<sf::LogCapture> log;
};

// Adding the parameter interface only here lets the plain TEST_F cases use LightingTest without
// needing a parameter.
class LightingStyleTest : public LightingTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(LightingStyleTest, SetsViewDistanceAndFogAndKeepsTheFogColour) {
    const StyleCase& c = GetParam();
    // A level's look that came with its scene: a reddish fog, drawn from 10 m.
    sf::RenderSettings::Fog = sf::FogSettings{true, 10.f, 20.f, sf::Color{0.6f, 0.3f, 0.2f, 1.f}};
    auto* shared = sf::SceneManager::CreateGameObject("LevelCamera");
    auto* standBy = shared->AddComponent<sf::Camera>();
    // The level's own camera starts disabled, and the enabled player camera must keep it that way
    // through Init.
    standBy->SetEnabled(false);
    auto* apply = shared->AddComponent<ApplyLevelSettings>();
    apply->_camera = standBy;
    auto* playerCamera = sf::SceneManager::CreateGameObject("PlayerCamera")->AddComponent<sf::Camera>();
    // 400 matches none of the expected distances, so the check below passes only if Init wrote
    // this camera too.
    playerCamera->_farClip = 400.f;
    auto* settings = sf::SceneManager::CreateGameObject("Level7")->AddComponent<LevelSettings>();
    settings->LightingStyle = c.style;
    Frames(1);

    // Nothing hands the LevelSettings object to Init; the logged name Level7 shows that it was
    // found in the scene.
    apply->Init();
    EXPECT_TRUE(log->Contains("settings = Level7 (LevelSettings)"));
    EXPECT_TRUE(log->Contains(std::string("SetLighting = ") + c.name));
    EXPECT_EQ(playerCamera->_farClip, c.farClip) << "the camera that draws";
    EXPECT_EQ(standBy->_farClip, c.farClip);
    EXPECT_FALSE(standBy->Enabled()) << "the level's own camera draws";
    const sf::FogSettings& fog = sf::RenderSettings::Fog;
    EXPECT_EQ(fog.enabled, c.fog);
    if (c.fog) {
        EXPECT_EQ(fog.start, c.start);
        EXPECT_EQ(fog.end, c.end);
    }
    // The style changes the fog switch and distances, while the colour set at the top has to
    // survive.
    EXPECT_FLOAT_EQ(fog.color.r, 0.6f);
    EXPECT_FLOAT_EQ(fog.color.g, 0.3f);
}

// The final lambda names each case after its style, so test names stay readable; such names may
// not contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LightingStyleTest,
                         ::testing::Values(StyleCase{"Default", LevelLightingStyle::Default, 1000.f, false, 0, 0},
                                           StyleCase{"FogFar", LevelLightingStyle::FogFar, 200.f, true, 75.f, 170.f},
                                           StyleCase{"FogMedium", LevelLightingStyle::FogMedium, 200.f, true, 45.f, 100.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightingTest, ALevelWithoutSettingsIsClearAndTheStandByCameraComesOnWithoutAnother) {
    // Fog is switched on beforehand, so finding it off afterwards proves that Init cleared it.
    sf::RenderSettings::Fog.enabled = true;
    auto* shared = sf::SceneManager::CreateGameObject("LevelCamera");
    auto* standBy = shared->AddComponent<sf::Camera>();
    standBy->SetEnabled(false);
    auto* apply = shared->AddComponent<ApplyLevelSettings>();
    apply->_camera = standBy;
    Frames(1);
    apply->Init();
    EXPECT_TRUE(log->Contains("settings = "));
    EXPECT_TRUE(log->Contains("SetLighting = Default"));
    EXPECT_FALSE(sf::RenderSettings::Fog.enabled);
    // No other camera exists in this test, so the disabled one has to be switched on to draw the
    // level.
    EXPECT_TRUE(standBy->Enabled());
    EXPECT_EQ(standBy->_farClip, 1000.f);
}

TEST_F(LightingTest, AStyleOutsideTheTableChangesNothing) {
    auto* apply = sf::SceneManager::CreateGameObject("LevelCamera")->AddComponent<ApplyLevelSettings>();
    sf::RenderSettings::Fog = sf::FogSettings{true, 10.f, 20.f};
    // Calls SetLighting directly with a value that has no named style. The log then shows the bare
    // number, and the fog keeps its switch and its start of 10.
    apply->SetLighting(LevelLightingStyle(7));
    EXPECT_TRUE(log->Contains("SetLighting = 7"));
    EXPECT_TRUE(sf::RenderSettings::Fog.enabled);
    EXPECT_EQ(sf::RenderSettings::Fog.start, 10.f);
}

}  // namespace
