// The bot in a level on the shipped content: a spider's lava ball about to burst close by is
// walked away from before anything else, and one that is no threat leaves the bot to its way;
// feet put down on a lava pool's rim step back off it before any fight or walk; a health pack
// under the fire of riflemen up on a wall is left for one out of their reach; a gun nearly out
// of rounds sends the bot to a fresh one before the next fight.

#include "flow/ArenaFixture.h"

#include "core/GameModel.h"
#include "flow/Bot.h"
#include "flow/GameControllerLevels.h"
#include "npc/LavaBall.h"
#include "platform/scene/SceneManager.h"
#include "world/GameFactory.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace {

struct BallCase {
    const char* name;
    glm::vec3 offset;  // from the player's feet, toward the level's first rifle (+z)
    float secondsLeft;  // until it bursts
    bool dodged;
};

class BotLavaTest : public sftest::ShippedScenesTest, public ::testing::WithParamInterface<BallCase> {};
using BotLevelTest = sftest::ShippedScenesTest;

TEST_P(BotLavaTest, ABallAboutToBurstCloseByIsWalkedAwayFrom) {
    const BallCase& c = GetParam();
    // The wash: the player starts at its mouth with the spiders far off, the rifle 12 m ahead.
    GameModel::LevelIndex = 6;
    Open("GameLevels");
    Frames(10);
    sf::GameObject* player = sf::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(Bot::Get(), nullptr);
    const glm::vec3 start = player->transform().Position();
    sf::GameObject* ball = GameFactory::CreateLavaBall(start + c.offset);
    ASSERT_NE(ball, nullptr);
    auto* lava = ball->GetComponent<LavaBall>();
    lava->_timer = lava->_timerMax - c.secondsLeft;

    Bot::Get()->SetActive(true);
    Seconds(c.secondsLeft - 0.1f);
    const glm::vec3 feet = player->transform().Position();
    const glm::vec3 at = ball->transform().Position();  // where it has rolled to
    const float fromBall = glm::length(glm::vec2(feet.x - at.x, feet.z - at.z));
    if (c.dodged) {
        EXPECT_GT(fromBall, 3.f) << "out of the 2.5 m blast by the time it bursts";
    } else {
        EXPECT_GT(feet.z, start.z + 2.f) << "on its way to the rifle";
    }
    Seconds(0.6f);
    EXPECT_EQ(GameModel::Health(), 1.f) << "unburnt";
    Bot::Get()->SetActive(false);
}

INSTANTIATE_TEST_SUITE_P(Balls, BotLavaTest,
                         ::testing::Values(BallCase{"OnTheWayBurstingAsTheBotWouldReachIt", {0.f, 0.3f, 6.f}, 1.6f, true},
                                           BallCase{"FarOffToTheSide", {-7.f, 0.3f, 0.f}, 1.8f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The crater: its first causeway runs north between two pools, the east one's west edge at
// x = 2.5 from z = 12 to 24. A body whose feet stand on the rim (off the mesh, which keeps half
// a metre off the pool) overlaps the lava and burns a health bar a second. Armed, the bot would
// otherwise turn at once to the spiders on the crags and fight on that spot.
TEST_F(BotLevelTest, FeetOnALavaPoolsRimStepBackOntoTheCausewayFirst) {
    GameModel::LevelIndex = 13;
    Open("GameLevels");
    Frames(10);
    sf::GameObject* player = sf::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    GameModel::ActiveWeapon = WeaponTypes::Ak47;
    GameModel::Ammo = 300.f;
    player->transform().SetPosition({2.45f, 0.02f, 20.3f});
    Frames(2);
    ASSERT_LT(GameModel::Health(), 1.f) << "the fixture no longer stands in the lava";

    Bot::Get()->SetActive(true);
    Seconds(2.f);
    Bot::Get()->SetActive(false);
    EXPECT_LT(player->transform().Position().x, 2.1f) << "back on the causeway: the body (0.35 m) clear of the pool";
    EXPECT_GT(GameModel::Health(), 0.6f) << "out of the lava within a few tenths of a second";
}

// The fortress's bailey: the smithy's health pack (30, 104) lies under the inner wall, where two
// riflemen stand on the wall-walk (14 and 26, at z 112.5) behind merlons, with no way up to
// them; the stable's (-30, 92) lies out of their reach. Hurt and in sight of them, the bot leaves
// the pack under their fire for the other; with the wall-walk empty, the nearer one is its goal.
struct PackCase {
    const char* name;
    bool garrisoned;
    glm::vec3 pack;  // the health pack it should walk to
};

class BotPackTest : public sftest::ShippedScenesTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(BotPackTest, AHealthPackUnderFireFromAWallIsLeftForAnother) {
    const PackCase& c = GetParam();
    GameModel::LevelIndex = 11;
    Open("GameLevels");
    Frames(10);
    sf::GameObject* player = sf::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // Only the inner wall's riflemen (or no one) in the level: nothing else to fight or follow.
    std::vector<std::string> gone = {"OuterGarrison", "BaileyGuard", "KeepGuard"};
    if (!c.garrisoned) gone.push_back("InnerGarrison");
    for (const std::string& name : gone) {
        sf::GameObject* group = sf::GameObject::Find(name);
        ASSERT_NE(group, nullptr) << name;
        sf::SceneManager::Destroy(group);
    }
    GameModel::ActiveWeapon = WeaponTypes::M16;
    GameModel::Ammo = 400.f;
    GameModel::DecreaseHealthQuiet(0.7f);
    player->transform().SetPosition({18.f, 0.02f, 94.f});
    Frames(2);

    Bot::Get()->SetWallWise(true);
    Bot::Get()->SetActive(true);
    Seconds(1.5f);
    Bot::Get()->SetActive(false);
    Bot::Get()->SetWallWise(false);
    const RouteWalker& walker = Bot::Get()->Walker();
    ASSERT_TRUE(walker.Goal().has_value());
    EXPECT_EQ(walker.CurrentGoalKind(), RouteWalker::GoalKind::Health);
    EXPECT_LT(glm::length(*walker.Goal() - c.pack), 1.f)
        << "goal (" << walker.Goal()->x << ", " << walker.Goal()->z << ")";
}

INSTANTIATE_TEST_SUITE_P(Packs, BotPackTest,
                         ::testing::Values(PackCase{"UnderTheRiflemen", true, {-30.f, 0.f, 92.f}},
                                           PackCase{"WallEmpty", false, {30.f, 0.f, 104.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wash again: the rifle lies 12 m ahead and the spiders far off. A gun with most of its
// rounds left goes on to the fight; with the ammunition rules on, one nearly spent takes the
// rifle first, or the next fight would end on the pistol; a pistol always does. With the rules
// off (the default), a gun that still fires goes on.
struct AmmoCase {
    const char* name;
    WeaponTypes weapon;
    float ammo;
    bool ammoWise;
    bool wantsRifle;
};

class BotAmmoTest : public sftest::ShippedScenesTest, public ::testing::WithParamInterface<AmmoCase> {};

TEST_P(BotAmmoTest, AGunNearlyOutOfRoundsIsSwappedForOneInReach) {
    const AmmoCase& c = GetParam();
    GameModel::LevelIndex = 6;
    Open("GameLevels");
    Frames(10);
    ASSERT_NE(sf::GameObject::FindWithTag("Player"), nullptr);
    GameModel::ActiveWeapon = c.weapon;
    GameModel::Ammo = c.ammo;

    Bot::Get()->SetAmmoWise(c.ammoWise);
    Bot::Get()->SetActive(true);
    Frames(3);
    Bot::Get()->SetActive(false);
    Bot::Get()->SetAmmoWise(false);
    const RouteWalker& walker = Bot::Get()->Walker();
    ASSERT_TRUE(walker.Goal().has_value());
    EXPECT_EQ(walker.CurrentGoalKind() == RouteWalker::GoalKind::Weapon, c.wantsRifle)
        << "goal " << RouteWalker::GoalKindName(walker.CurrentGoalKind());
}

INSTANTIATE_TEST_SUITE_P(Loads, BotAmmoTest,
                         ::testing::Values(AmmoCase{"FullMachineGun", WeaponTypes::M16, 400.f, true, false},
                                           AmmoCase{"HalfAShotgun", WeaponTypes::Shotgun, 20.f, true, false},
                                           AmmoCase{"LastSecondOfAMachineGun", WeaponTypes::M16, 60.f, true, true},
                                           AmmoCase{"LastShotgunShells", WeaponTypes::Shotgun, 8.f, true, true},
                                           AmmoCase{"LastSecondOfAMachineGunRulesOff", WeaponTypes::M16, 60.f, false, false},
                                           AmmoCase{"Pistol", WeaponTypes::Pistol1, 0.f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
