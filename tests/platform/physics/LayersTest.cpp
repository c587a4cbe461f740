/*
 * Checks that layers, named in content or in a JSON config, decide which rays hit, which pairs
 * collide and where a character can walk. The layer tables are static state shared by the tests,
 * so the fixture puts the built-ins back after each one. Tests load a config or place boxes, then
 * read the outcome through layer lookups, raycasts or a character's moves. The last one instead
 * flips a console variable and counts the debug boxes after a frame.
 */
#include "PhysicsScene.h"
#include "TestEngine.h"

#include "platform/console/Console.h"
#include "platform/content/ContentLoader.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"

#include <fstream>
#include <sstream>

namespace {

class LayersTest : public sftest::EngineTest {
protected:
    void TearDown() override {
        sf::Layers::ResetToBuiltIns();
        EngineTest::TearDown();
    }
};

TEST_F(LayersTest, ContentNamesLayersAndSetsColliderFields) {
    sf::json node = sf::json::parse(R"({"name": "Zone", "layer": "Ignore Raycast", "position": [0, 0, 5],
        "components": [{"type": "BoxCollider", "_size": [2, 2, 2], "_isTrigger": false}]})");
    auto* go = sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "test"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Layer(), 2);
    sf::RaycastHit hit;
    // The box lies straight ahead, but the default mask leaves out layer 2.
    EXPECT_FALSE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.f, hit));
    EXPECT_TRUE(sf::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.f, hit, sf::Layers::AllLayers));
    // The box is 2 deep and centred at z = 5, so its front face is at 5 - 1 = 4.
    EXPECT_NEAR(hit.Distance, 4.f, 1e-3f);
}

TEST_F(LayersTest, ConfigFileNamesLayersAndPairsThatNeverTouch) {
    // A pair may give names or numbers, and naming one layer twice stops it colliding with itself.
    ASSERT_TRUE(sf::Layers::LoadFromJson(R"({"layers": {"0": "Default", "2": "Ignore Raycast", "9": "Ragdoll"},
        "ignore": [["Ragdoll", "Ragdoll"], [9, 0]]})", "layers.json"));
    EXPECT_EQ(sf::Layers::NameToLayer("Ragdoll"), 9);
    EXPECT_EQ(sf::Layers::LayerToName(9), "Ragdoll");
    EXPECT_FALSE(sf::Layers::Collide(9, 9));
    // Asked in the opposite order to the config's [9, 0], since a pair holds both ways.
    EXPECT_FALSE(sf::Layers::Collide(0, 9));
    EXPECT_TRUE(sf::Layers::Collide(9, 2));
    EXPECT_EQ(sf::Layers::GetMask({"Default", "Ragdoll"}), (1u << 0) | (1u << 9));
}

TEST_F(LayersTest, ShippedConfigLoads) {
    std::ifstream in(STICKFRONT_SOURCE_ASSETS "/config/layers.json");
    std::stringstream text;
    text << in.rdbuf();
    sf::LogCapture log;
    ASSERT_TRUE(sf::Layers::LoadFromJson(text.str(), "assets/config/layers.json"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(sf::Layers::NameToLayer("Ignore Raycast"), sf::Layers::IgnoreRaycast);
}

TEST_F(LayersTest, ShippedConfigLetsCharactersWalkThroughCorpsesThatStillLieOnTheGround) {
    // A pile of corpses in a gateway must not shut the player in; the corpses still rest on the
    // ground and still stop bullets.
    std::ifstream in(STICKFRONT_SOURCE_ASSETS "/config/layers.json");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(sf::Layers::LoadFromJson(text.str(), "assets/config/layers.json"));
    const int character = sf::Layers::NameToLayer("Character"), ragdoll = sf::Layers::NameToLayer("Ragdoll");
    sftest::MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // Spans z = 3.3 to 4.7 and is 1 high, right across the walk from z = 0 to 8.
    sftest::MakeBox("Corpse", {0, 0.5f, 4}, {3, 1, 1.4f}, ragdoll);
    auto* go = sf::SceneManager::CreateGameObject("Player");
    go->SetLayer(character);
    go->transform().SetPosition({0, 0.05f, 0});
    auto* mover = go->AddComponent<sf::CharacterMover>();
    mover->SetCenter({0, 1, 0});
    // Starts 5 cm above the floor, so it is brought down before walking.
    mover->Move({0, -1, 0});
    mover->Move({0, 0, 8});
    EXPECT_NEAR(go->transform().Position().z, 8.f, 0.05f);
    EXPECT_TRUE(sf::Layers::Collide(ragdoll, sf::Layers::NameToLayer("Default")));
    sf::RaycastHit hit;
    EXPECT_TRUE(sf::Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 10.f, hit));
}

TEST_F(LayersTest, MalformedConfigIsReportedAndLeavesTheBuiltIns) {
    // In turn: unparsable text, a layer number too large for a 32-bit mask, a key that is no
    // number, a pair with one member, and an unknown name.
    const char* bad[] = {
        "not json",
        R"({"layers": {"40": "Far"}})",
        R"({"layers": {"x": "Nope"}})",
        R"({"ignore": [["Default"]]})",
        R"({"ignore": [["Default", "NoSuchLayer"]]})",
    };
    for (const char* text : bad) {
        sf::LogCapture capture;
        EXPECT_FALSE(sf::Layers::LoadFromJson(text, "layers.json")) << text;
        EXPECT_TRUE(capture.Contains("layers.json")) << text;
        // Nothing is reset between cases, so changes left by a failed load would show here.
        EXPECT_EQ(sf::Layers::NameToLayer("Ignore Raycast"), 2) << text;
        EXPECT_TRUE(sf::Layers::Collide(0, 0)) << text;
    }
}

TEST_F(LayersTest, ColliderDebugViewDrawsOnlyWhenSwitchedOn) {
    sftest::MakeBox("Crate", {0, 0, 0}, {1, 2, 3});
    Frames(1);
    EXPECT_TRUE(sf::DebugDraw::Boxes().empty());
    ASSERT_TRUE(sf::Console::Execute("phys_showColliders 1"));
    Frames(1);
    ASSERT_EQ(sf::DebugDraw::Boxes().size(), 1u);
    // Half of the crate's depth of 3.
    EXPECT_NEAR(sf::DebugDraw::Boxes()[0].halfExtents.z, 1.5f, 1e-4f);
    ASSERT_TRUE(sf::Console::Execute("phys_showColliders 0"));
    Frames(1);
    EXPECT_TRUE(sf::DebugDraw::Boxes().empty());
}

}  // namespace
