// The level triggers and switches on real trigger volumes and the shipped templates: the finish
// zone answers the player alone (the restart zone is tried in a real level), a floor button is pressed by anything that walks
// onto it and only once, and an opened gate lets navmesh routes through, while a lava pool
// keeps them out.

#include "core/CoreFixture.h"

#include "world/GameFinishTrigger.h"
#include "world/GateActivator.h"
#include "world/SceneButton.h"
#include "platform/content/Assets.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"

#include <string>

namespace {

// Shared setup for the level piece tests: shipped templates, tagged walkers, a walkable ground and
// a way to measure routes. Tests place the pieces first and move a walker onto them later, so that
// entering the volume is what sets them off.
class LevelPiecesTest : public sftest::CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        // Comes after the base setup so that this root is the one in force when templates are
        // instantiated.
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        // Keeps navigation data held in memory by an earlier test from answering for this one's
        // geometry.
        sf::NavSystem::ClearMemoryCache();
    }
    /// A character body with a tag, standing well away until moved.
    sf::GameObject* Walker(const std::string& tag) {
        auto* go = sf::SceneManager::CreateGameObject("Walker-" + tag);
        go->SetTag(tag);
        go->transform().SetPosition({40, 0, 0});
        go->AddComponent<sf::CharacterMover>();
        return go;
    }
    /// Ground to build a navmesh on, 60 m square.
    void Ground() {
        auto* g = sf::SceneManager::CreateGameObject("Ground");
        g->transform().SetLocalScale({60, 1, 60});
        auto* box = g->AddComponent<sf::BoxCollider>();
        // The box is 1 m high and centred half a metre down, which puts its top at y = 0, the
        // height of the route end points.
        box->SetCenter({0, -0.5f, 0});
        box->SetNavWalkable(true);
    }
    // Adds up the straight pieces between the corners of a path. It returns -1 when no path is
    // found; a partial path still yields a length, so callers must look at `complete` as well.
    // Corners at z = -10, 0 and 10 give 10 + 10 = 20.
    static float RouteLength(const glm::vec3& a, const glm::vec3& b, bool& complete) {
        std::vector<glm::vec3> corners;
        if (!sf::NavSystem::Instance()->FindPath(a, b, corners, complete)) return -1.f;
        float length = 0.f;
        for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
        return length;
    }
};

// One kind of visitor; `acts` says whether the zone should respond to its tag.
struct ZoneCase {
    const char* name;
    const char* tag;
    bool acts;
};

class ZoneTest : public LevelPiecesTest, public ::testing::WithParamInterface<ZoneCase> {};

// A global counter, because the listener is a plain function and has no fixture to write to. Each
// case sets it back to zero.
int g_wins = 0;
void CountWin() { ++g_wins; }

TEST_P(ZoneTest, TheFinishAnswersThePlayerOnly) {
    const ZoneCase& c = GetParam();
    g_wins = 0;
    GameModel::OnGameWin.Add(&CountWin);
    ASSERT_NE(sf::SceneManager::Instantiate("Level/FinishZone", {0, 0, 0}), nullptr);
    auto* walker = Walker(c.tag);
    // Lets the zone and the walker exist apart for a few frames before the walker is moved in.
    Frames(3);
    walker->transform().SetPosition({0, 0, 0});
    Frames(3);
    // The walker stands in the zone for three frames, so an exact 1 also shows that staying inside
    // does not win again.
    EXPECT_EQ(g_wins, c.acts ? 1 : 0);
    GameModel::OnGameWin.Remove(&CountWin);
}

// The lower-case tag shows that the comparison is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Cases, ZoneTest,
                         ::testing::Values(ZoneCase{"Player", "Player", true}, ZoneCase{"Enemy", "Enemy", false},
                                           ZoneCase{"Untagged", "", false}, ZoneCase{"LowerCase", "player", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPiecesTest, AnNpcPressesAButtonOnceAndItsGateOpens) {
    auto* gateGo = sf::SceneManager::Instantiate("Level/Gate", {0, 0, 10});
    auto* buttonGo = sf::SceneManager::Instantiate("Level/FloorButton", {0, 0, 0});
    ASSERT_TRUE(gateGo && buttonGo);
    auto* gate = gateGo->GetComponent<GateActivator>();
    auto* button = buttonGo->GetComponent<SceneButton>();
    button->_activator = gate;
    // The renderers are fetched before the press, because the component that refers to them is
    // gone afterwards.
    auto* red = button->_rendererRed.Get();
    auto* green = button->_rendererGreen.Get();
    Frames(2);
    EXPECT_TRUE(red->_visible);
    EXPECT_FALSE(green->_visible);

    auto* npc = Walker("Enemy");
    npc->transform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_FALSE(red->_visible);
    EXPECT_TRUE(green->_visible);
    EXPECT_EQ(buttonGo->GetComponent<SceneButton>(), nullptr) << "a pressed button is done";
    EXPECT_TRUE(gate->IsOpening());
    auto* buttonAnimator = buttonGo->GetComponent<sf::Animator>();
    EXPECT_EQ(buttonAnimator->CurrentState(), "Press");
    EXPECT_EQ(gateGo->GetComponent<sf::Animator>()->CurrentState(), "Open");

    // A second body on the pressed button changes nothing.
    gateGo->GetComponent<sf::Animator>()->Play("Closed");
    auto* second = Walker("Player");
    second->transform().SetPosition({0.5f, 0, 0});
    Frames(3);
    // The gate's animator was forced back to Closed while the button stayed pressed, so another
    // press would show here as Open. The first walker is still standing on the button.
    EXPECT_EQ(gateGo->GetComponent<sf::Animator>()->CurrentState(), "Closed");
    EXPECT_TRUE(green->_visible);
}

TEST_F(LevelPiecesTest, AButtonWithoutASwitchTargetStillClicksAndTurnsGreen) {
    auto* buttonGo = sf::SceneManager::Instantiate("Level/FloorButton", {0, 0, 0});
    auto* button = buttonGo->GetComponent<SceneButton>();
    // The template comes without a target, which is why the previous test has to assign one
    // itself.
    ASSERT_EQ(button->_activator.Get(), nullptr);
    auto* audio = button->_audio.Get();
    auto* green = button->_rendererGreen.Get();
    Frames(2);
    Walker("Player")->transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(green->_visible);
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_EQ(buttonGo->GetComponent<SceneButton>(), nullptr);
}

TEST_F(LevelPiecesTest, RoutesLeadThroughAGateOnceItHasOpened) {
    Ground();
    // A wall across the ground at z = 0 with the gate in it: the only way from one side to the other.
    for (float x : {-17.f, 17.f}) {
        // Each wall is 26 m wide: centred at -17 and 17 they cover -30 to -4 and 4 to 30, the full
        // width of the ground except for 8 m in the middle for the gate.
        auto* wall = sf::SceneManager::CreateGameObject("Wall");
        wall->transform().SetPosition({x, 2.5f, 0});
        wall->transform().SetLocalScale({26, 5, 1});
        wall->AddComponent<sf::BoxCollider>();
    }
    auto* gateGo = sf::SceneManager::Instantiate("Level/Gate", {0, 0, 0});
    Frames(1);
    // Rebuilt once, with walls and gate in place. There is no second rebuild after the gate opens,
    // so the route has to open up without one.
    sf::NavSystem::Instance()->Rebuild();
    // Starts as the opposite of the expected answer, so the value checked must have been written
    // by the path search.
    bool complete = true;
    RouteLength({0, 0, -10}, {0, 0, 10}, complete);
    EXPECT_FALSE(complete) << "a shut gate bars the way";

    gateGo->GetComponent<GateActivator>()->OnPress();
    Frames(60);
    EXPECT_FALSE(gateGo->GetComponent<GateActivator>()->IsOpen()) << "still rising";
    // 140 frames in all: the gate must need more than 1 s and no more than about 2.3 s to open.
    Frames(80);
    EXPECT_TRUE(gateGo->GetComponent<GateActivator>()->IsOpen());
    const float length = RouteLength({0, 0, -10}, {0, 0, 10}, complete);
    EXPECT_TRUE(complete);
    EXPECT_NEAR(length, 20.f, 1.f) << "straight through the gate";
}

TEST_F(LevelPiecesTest, RoutesGoRoundALavaPoolThatStillBurnsWhoeverStepsIn) {
    Ground();
    auto* pool = sf::SceneManager::Instantiate("Level/LavaPool", {0, 0, 0});
    pool->transform().SetLocalScale({3, 1, 3});  // 12 m square
    Frames(1);
    sf::NavSystem::Instance()->Rebuild();
    bool complete = false;
    const float length = RouteLength({0, 0, -12}, {0, 0, 12}, complete);
    EXPECT_TRUE(complete);
    // Straight across would be 24 m. Going round the corners at (6, -6) and (6, 6) takes about 8.5
    // + 12 + 8.5 = 29 m, so 26 separates the two clearly.
    EXPECT_GT(length, 26.f) << "round the pool, not across it";

    GameModel::StartGame();
    auto* player = Walker("Player");
    player->transform().SetPosition({0, 0, 0});
    Frames(30);
    // 30 frames are half a second, hence about half a bar; the tolerance allows for a few frames
    // around the moment of entry.
    EXPECT_NEAR(GameModel::Health(), 0.5f, 0.06f) << "about a health bar a second";
}

}  // namespace
