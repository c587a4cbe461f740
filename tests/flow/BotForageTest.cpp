// The hungry bot in the arena goes for the nearest food it can see, as the scene stands at that
// moment: a burger laid down after the arena started counts; one switched off, taken away or
// carried off out of reach while the bot is on its way to it no longer does, from the next frame.

#include "flow/ArenaFixture.h"

#include "core/GameModel.h"
#include "flow/ArenaConsole.h"
#include "flow/Bot.h"
#include "platform/console/Console.h"
#include "platform/scene/Ref.h"
#include "world/GameFactory.h"

#include <glm/glm.hpp>

namespace {

struct ForageCase {
    const char* name;
    void (*change)(sf::GameObject& nearer);  // done to the nearer burger once the bot heads for it
    bool nearerEaten;
    bool nearerRemoved = false;  // the change itself takes it away
};

class BotForageTest : public sftest::ShippedScenesTest, public ::testing::WithParamInterface<ForageCase> {
protected:
    void SetUp() override {
        ShippedScenesTest::SetUp();
        ArenaConsole::Install();
    }
    void TearDown() override {
        ArenaConsole::Uninstall();
        ShippedScenesTest::TearDown();
    }
};

TEST_P(BotForageTest, GoesForTheNearestFoodAsTheSceneStands) {
    const ForageCase& c = GetParam();
    Open("Survival");
    ASSERT_TRUE(sf::Console::Run("nospawn").ok);
    Frames(10);
    sf::GameObject* player = sf::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(Bot::Get(), nullptr);
    // Two burgers laid down now, one on either side of the player, the nearer 3 m off and the
    // other 6 m: far closer than any the arena's own spawners hold.
    const glm::vec3 feet = player->transform().Position();
    sf::GameObject* nearer = GameFactory::CreateFoodPickup(FoodTypes::Burger, feet + glm::vec3(3.f, 0.f, 0.f));
    sf::GameObject* farther = GameFactory::CreateFoodPickup(FoodTypes::Burger, feet + glm::vec3(-6.f, 0.f, 0.f));
    ASSERT_NE(nearer, nullptr);
    ASSERT_NE(farther, nullptr);
    const sf::Ref<sf::GameObject> nearerRef(nearer), fartherRef(farther);
    GameModel::SetFood(0.3f);  // hungry, not starving: with nothing to fight, food comes first
    Bot::Get()->SetActive(true);
    Frames(5);
    ASSERT_EQ(Bot::Get()->CurrentMode(), Bot::Mode::Forage);
    ASSERT_NE(nearerRef.Get(), nullptr) << "still on its way to the nearer burger";
    c.change(*nearer);
    float food = GameModel::Food();
    for (int frame = 0; frame < 8 * 60 && GameModel::Food() <= food; ++frame) {
        food = GameModel::Food();
        Frames(1);
    }
    Bot::Get()->SetActive(false);
    EXPECT_GT(GameModel::Food(), food) << "a burger eaten within eight seconds";
    EXPECT_EQ(nearerRef.Get() == nullptr, c.nearerEaten || c.nearerRemoved) << "the nearer burger";
    EXPECT_EQ(fartherRef.Get() == nullptr, !c.nearerEaten) << "the farther burger";
}

INSTANTIATE_TEST_SUITE_P(
    Burgers, BotForageTest,
    ::testing::Values(ForageCase{"BothLyingThere", [](sf::GameObject&) {}, true},
                      ForageCase{"NearerSwitchedOff", [](sf::GameObject& g) { g.SetActive(false); }, false},
                      ForageCase{"NearerTakenAway", [](sf::GameObject& g) { sf::SceneManager::Destroy(&g); }, false, true},
                      ForageCase{"NearerCarriedOffOutOfSight",
                                 [](sf::GameObject& g) { g.transform().SetPosition(g.transform().Position() + glm::vec3(0.f, 0.f, 500.f)); },
                                 false},
                      ForageCase{"NearerMovedUnderAnotherObjectFarOff",
                                 [](sf::GameObject& g) {
                                     sf::GameObject* holder = sf::SceneManager::CreateGameObject("FarHolder");
                                     holder->transform().SetPosition(g.transform().Position() + glm::vec3(400.f, 0.f, 0.f));
                                     g.SetParentObject(holder);
                                     g.transform().SetLocalPosition(glm::vec3(0.f));
                                 },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
