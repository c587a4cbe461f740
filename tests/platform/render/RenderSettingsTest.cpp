// Scene settings and named looks: a look under the scene's own keys, the fog in the horizon's
// colour unless told otherwise, an added scene's look lasting until the next single load, the
// look command leaving fog distances alone, and bad settings named without stopping the rest.
// The looks are those of tests/data/assets/config/looks.json.

#include "TestEngine.h"

#include "platform/console/Console.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

using sf::RenderSettings;

const sf::Color kNightAmbient{0.1f, 0.1f, 0.2f, 1.f}, kNightTop{0.f, 0.f, 0.1f, 1.f}, kNightHorizon{0.1f, 0.1f, 0.3f, 1.f};

class RenderSettingsTest : public sftest::EngineTest {
protected:
    void TearDown() override {
        RenderSettings::Apply(nullptr);
        EngineTest::TearDown();
    }
};

void ExpectColour(const sf::Color& got, const sf::Color& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
}

TEST_F(RenderSettingsTest, ALookGoesUnderTheScenesOwnKeysAndColoursTheFogLikeItsHorizon) {
    struct Case {
        const char* settings;
        sf::Color ambient, skyTop, fogColour;
        bool fog;
    } cases[] = {
        // The scene's ambient wins over the look's; the rest is the look's.
        {R"({"look": "Night", "ambient": [0.3, 0.3, 0.3]})", {0.3f, 0.3f, 0.3f, 1}, kNightTop, kNightHorizon, false},
        // A look that colours its own fog keeps that colour; it does not switch fog on.
        {R"({"look": "Smoke"})", {0.45f, 0.47f, 0.52f, 1}, {0.32f, 0.52f, 0.82f, 1}, {0.4f, 0.2f, 0.1f, 1}, false},
        // Fog the scene switches on blends into the look's horizon.
        {R"({"look": "Night", "fog": {"start": 5, "end": 50}})", kNightAmbient, kNightTop, kNightHorizon, true},
        // Without a look, a scene's horizon colours its fog too.
        {R"({"skyHorizon": [0.9, 0.5, 0.1]})", {0.45f, 0.47f, 0.52f, 1}, {0.32f, 0.52f, 0.82f, 1}, {0.9f, 0.5f, 0.1f, 1}, false},
    };
    for (auto& c : cases) {
        sf::LogCapture log;
        RenderSettings::Apply(nlohmann::json::parse(c.settings), "level.json");
        ExpectColour(RenderSettings::Ambient, c.ambient, std::string(c.settings) + ": ambient");
        ExpectColour(RenderSettings::SkyTop, c.skyTop, std::string(c.settings) + ": sky top");
        ExpectColour(RenderSettings::Fog.color, c.fogColour, std::string(c.settings) + ": fog colour");
        EXPECT_EQ(RenderSettings::Fog.enabled, c.fog) << c.settings;
        EXPECT_TRUE(log.Lines().empty()) << c.settings << ": " << log.Lines().front();
    }
}

TEST_F(RenderSettingsTest, AnAddedScenesLookLastsUntilTheNextSingleLoad) {
    sf::SceneManager::LoadSceneNow("Empty");
    sf::SceneManager::LoadSceneNow("LookLevel", sf::LoadMode::Additive);
    ExpectColour(RenderSettings::Ambient, kNightAmbient, "the level's look");
    ExpectColour(RenderSettings::SkyTop, {0.2f, 0.f, 0.f, 1}, "the level's own sky over its look");
    // The level's lighting style switches fog on afterwards: it is the look's horizon.
    RenderSettings::Fog.enabled = true;
    ExpectColour(RenderSettings::Fog.color, kNightHorizon, "fog of the level's look");

    sf::SceneManager::LoadSceneNow("Empty");
    ExpectColour(RenderSettings::Ambient, {0.45f, 0.47f, 0.52f, 1}, "defaults again");
    ExpectColour(RenderSettings::SkyTop, {0.32f, 0.52f, 0.82f, 1}, "defaults again");
    EXPECT_FALSE(RenderSettings::Fog.enabled);
}

TEST_F(RenderSettingsTest, TheLookCommandChangesTheLightAndKeepsTheFogDistances) {
    RenderSettings::Fog = sf::FogSettings{true, 45.f, 100.f, {1, 0, 0, 1}};
    sf::ConsoleResult r = sf::Console::Run("look Night");
    ASSERT_TRUE(r.ok) << r.text;
    ExpectColour(RenderSettings::Ambient, kNightAmbient, "ambient");
    EXPECT_TRUE(RenderSettings::Fog.enabled);
    EXPECT_EQ(RenderSettings::Fog.start, 45.f);
    EXPECT_EQ(RenderSettings::Fog.end, 100.f);
    ExpectColour(RenderSettings::Fog.color, kNightHorizon, "fog colour");

    r = sf::Console::Run("look Nite");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text.find("no look \"Nite\" (looks: Broken, Night, Smoke)"), std::string::npos) << r.text;
    ExpectColour(RenderSettings::Ambient, kNightAmbient, "a refused look changes nothing");
}

TEST_F(RenderSettingsTest, BadSettingsAreNamedWithTheirPlaceAndTheRestStillApplies) {
    struct Case {
        const char* settings;
        const char* error;  // part of the error line
    } cases[] = {
        {R"({"look": "Nite", "skyTop": [0.9, 0, 0]})", "level.json at /settings/look: no look \"Nite\" (looks: Broken, Night, Smoke)"},
        {R"({"look": 3, "skyTop": [0.9, 0, 0]})", "level.json at /settings/look: expected a string"},
        {R"({"skytop": [0.5, 0.5, 0.5], "skyTop": [0.9, 0, 0]})", "level.json at /settings/skytop: unknown key \"skytop\""},
        {R"({"look": "Broken"})", "looks.json at /Broken/ambient: expected a colour"},
        {R"({"sunDirection": [0, 0, 0], "skyTop": [0.9, 0, 0]})", "level.json at /settings/sunDirection"},
        {R"({"fog": {"start": "near", "colour": [1, 0, 0]}, "skyTop": [0.9, 0, 0]})", "level.json at /settings/fog/colour: unknown key"},
        {R"({"fog": {"start": "near"}, "skyTop": [0.9, 0, 0]})", "level.json at /settings/fog/start: expected a number"},
    };
    for (auto& c : cases) {
        sf::LogCapture log;
        EXPECT_NO_THROW(RenderSettings::Apply(nlohmann::json::parse(c.settings), "level.json")) << c.settings;
        EXPECT_TRUE(log.Contains(c.error)) << c.settings << " logged: " << (log.Lines().empty() ? "nothing" : log.Lines().front());
        ExpectColour(RenderSettings::SkyTop, {0.9f, 0.f, 0.f, 1}, std::string(c.settings) + ": what was right still applies");
        ExpectColour(RenderSettings::Ambient, {0.45f, 0.47f, 0.52f, 1}, std::string(c.settings) + ": what was wrong stays the default");
    }
}

}  // namespace
