/*
 * Walks player and NPC bodies into the shipped pickups and spawners and checks what the game model
 * gains and what becomes of the pickup. Bodies start far away and are then placed on a pickup, so
 * the physics step reports the entry; a few tests call the trigger method directly to control the
 * random draw or the timing. The player's team decides what may be taken, with team 0 refused food
 * and weapons. Tests that loop over cases rebuild the whole engine between them.
 */
#include "core/CoreFixture.h"

#include "core/GameModel.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Layers.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "ui/ZombieTip.h"
#include "world/CoinPickup.h"
#include "world/FoodPickup.h"
#include "world/FoodSpawner.h"
#include "world/HealthSpawner.h"
#include "world/WeaponPickup.h"
#include "world/WeaponSpawner.h"

#include <set>

namespace {

// The shipped pickup and spawner templates, walked into by a character mover as the player's
// (tagged "Player") or an NPC's body would.
class PickupsTest : public sftest::CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        // The root is changed before the cache is cleared and any template is made, so the pickups
        // come from the shipped assets and not from an earlier load.
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        sf::Resources::ClearCache();
        // Fills the weapon tables; the weapon test reads the full ammunition count from them.
        WeaponsModel::Init();
        sf::SceneManager::CreateGameObject("Ground");
    }
    // Gives the next case of a loop a fresh world. Every object pointer from before the call is
    // invalid afterwards, and the set-up it ends with is matched by the framework's own tear-down.
    void Restart() {
        TearDown();
        SetUp();
    }
    /// A body parked far from everything; the player's when tagged.
    sf::GameObject* MakeBody(bool isPlayer, int team = 1) {
        auto* go = sf::SceneManager::CreateGameObject(isPlayer ? "Player" : "Npc");
        go->transform().SetPosition(kFar);
        auto* mover = go->AddComponent<sf::CharacterMover>();
        if (isPlayer) {
            go->SetTag("Player");
            GameModel::Player = mover;
            GameModel::PlayerTeam = team;
        }
        return go;
    }
    /// The body steps into the pickup and the physics step notices it.
    void WalkInto(sf::GameObject* body, sf::GameObject* pickup) {
        // The first frames let both colliders settle apart, so the move that follows counts as an
        // entry.
        Frames(2);
        body->transform().SetPosition(pickup->transform().Position());
        Frames(3);
    }
    /// The pickup's trigger reports the body directly, right after a reseed that makes `r` the
    /// next uniform draw (frames in between would draw for other things).
    static void TouchWithDraw(sf::GameObject* body, sf::GameObject* pickup, float r) {
        // Searches for a seed whose first value lies within 0.001 of `r`; that remaining error is
        // why the meal test compares with a tolerance.
        sf::Random::Seed(sftest::SeedWhereFirstValue([r](float v) { return std::abs(v - r) < 1e-3f; }));
        pickup->GetComponent<FoodPickup>()->OnTriggerEnter(*body->GetComponent<sf::CharacterMover>());
        sf::SceneManager::ProcessPendingLoads();
    }
    /// The zombie tip of the HUD, hidden.
    sf::GameObject* MakeZombieTip() {
        auto* tip = sf::SceneManager::CreateGameObject("ZombieTip")->AddComponent<ZombieTip>();
        // Only the child is hidden. The component's own object stays active, so the tip can still
        // switch its visuals on.
        tip->_visuals = sf::SceneManager::CreateGameObject("TipVisuals", &tip->transform());
        tip->_visuals->SetActive(false);
        Frames(1);
        return tip->_visuals.Get();
    }
    static void SetHealth(float value) {
        // Fills the bar first, which stops at 1, and then takes the difference away: for 0.4 it
        // removes 0.6, whatever the health was before.
        GameModel::AddHealth(1.f);
        GameModel::DecreaseHealthQuiet(1.f - value);
    }
    static sf::GameObject* Make(const std::string& path, const glm::vec3& at = {0, 0, 0}) {
        return sf::SceneManager::Instantiate(path, at);
    }
    // More than the 120 m within which a food spawner refuses to refill.
    static constexpr glm::vec3 kFar{0.f, 0.f, 300.f};
};

// The meal is worth 0.4 at a draw of 0 and 0.6 at 0.5, and team 1 gets a tenth on top. In the
// third row 0.6 + 0.4 just fills the bar, so the extra 0.1 is lost and health must not move.
TEST_F(PickupsTest, AMealFillsTheFoodBarAndOverflowsIntoHealth) {
    struct Case {
        int team;
        float food, r;
        float foodAfter, healthGain;
        bool eaten;
    } cases[] = {
        {2, 0.9f, 0.5f, 1.f, 0.5f, true},   // 0.9 + 0.6: the bar tops out and 0.5 goes to health
        {1, 0.2f, 0.f, 0.7f, 0.f, true},    // 0.2 + 0.4 + 0.1, nothing over
        {1, 0.6f, 0.f, 1.f, 0.f, true},     // the extra tenth fills the bar but never heals
        {0, 0.5f, 0.5f, 0.5f, 0.f, false},  // the zombie player cannot eat
    };
    for (const Case& c : cases) {
        sf::GameObject* tip = MakeZombieTip();
        sf::GameObject* player = MakeBody(true, c.team);
        GameModel::SetFood(c.food);
        // Leaves room for the largest gain in the table: 0.4 + 0.5 = 0.9, so the health limit
        // cannot hide a wrong amount.
        SetHealth(0.4f);
        sf::Ref<sf::GameObject> pizza = Make("Game/FoodPickups/PickupPizza");
        sf::LogCapture log;
        Frames(2);
        TouchWithDraw(player, pizza.Get(), c.r);
        Frames(1);
        const std::string what = "team " + std::to_string(c.team) + ", food " + std::to_string(c.food);
        EXPECT_NEAR(GameModel::Food(), c.foodAfter, 1e-3f) << what;
        EXPECT_NEAR(GameModel::Health(), 0.4f + c.healthGain, 1e-3f) << what;
        EXPECT_EQ(!pizza, c.eaten) << what;
        EXPECT_EQ(log.Contains("Pickup Food"), c.eaten) << what;
        // The tip appears exactly when the meal is refused.
        EXPECT_EQ(tip->ActiveSelf(), !c.eaten) << what;
        Restart();
    }
}

TEST_F(PickupsTest, AWeaponReplacesTheHeldOneWithFullAmmunition) {
    struct Case {
        int team;
        bool taken;
    } cases[] = {{1, true}, {2, true}, {0, false}};
    for (const Case& c : cases) {
        sf::GameObject* tip = MakeZombieTip();
        sf::GameObject* player = MakeBody(true, c.team);
        GameModel::ActiveWeapon = WeaponTypes::Ak47;
        // The starting weapon and count are set so that a refusal can be recognised by both being
        // unchanged.
        GameModel::Ammo = 100.f;
        sf::Ref<sf::GameObject> gun = Make("Game/WeaponPickups/PickupShotgun");
        sf::LogCapture log;
        WalkInto(player, gun.Get());
        if (c.taken) {
            EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Shotgun);
            EXPECT_EQ(GameModel::Ammo, float(WeaponsModel::WeaponsMaxAmmoDict[WeaponTypes::Shotgun]));
            EXPECT_FALSE(gun);
            EXPECT_TRUE(log.Contains("Pickup Weapon Shotgun"));
        } else {
            EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Ak47);
            EXPECT_EQ(GameModel::Ammo, 100.f);
            EXPECT_TRUE(gun);
            EXPECT_TRUE(tip->ActiveSelf());
        }
        Restart();
    }
}

TEST_F(PickupsTest, ACoinIsStoredAtOnceAndCountsForCollectObjectives) {
    for (int team : {0, 1, 2}) {
        // Two objectives of different kinds: the coin must advance the first counter and leave the
        // food one at 0.
        GameModel::MissionObjectives = {MissionObjective(LootItemTypes::Coin, 5), MissionObjective(LootItemTypes::Food, 5)};
        GameModel::ObjectivesCounters = {0, 0};
        GameModel::SetCoins(2);
        sf::GameObject* player = MakeBody(true, team);
        sf::GameObject* npc = MakeBody(false);
        sf::Ref<sf::GameObject> coin = Make("Game/PickupCoin");
        WalkInto(npc, coin.Get());
        EXPECT_TRUE(coin) << "only the player takes coins";
        WalkInto(player, coin.Get());
        EXPECT_FALSE(coin);
        // Read from the store and not from the model, which shows that the new total was saved
        // without any further step.
        EXPECT_EQ(temp->store->GetInt("COINS"), 3) << "team " << team;
        EXPECT_EQ(GameModel::ObjectivesCounters, (std::vector<int>{1, 0}));
        Restart();
    }
}

TEST_F(PickupsTest, APickupTakenTwiceInOneStepPaysOnce) {
    GameModel::SetCoins(0);
    sf::GameObject* player = MakeBody(true);
    auto* coin = Make("Game/PickupCoin");
    Frames(1);
    auto& mover = *player->GetComponent<sf::CharacterMover>();
    coin->GetComponent<CoinPickup>()->OnTriggerEnter(mover);
    // No frame runs between the two calls, so the coin object still exists and has to remember by
    // itself that it was taken.
    coin->GetComponent<CoinPickup>()->OnTriggerEnter(mover);
    EXPECT_EQ(GameModel::Coins(), 1);
}

TEST_F(PickupsTest, AHealthPackHealsOnlyThePlayerButAnyoneUsesItUp) {
    struct Case {
        bool player;
        int team;
    } cases[] = {{true, 0}, {true, 2}, {false, 1}};
    for (const Case& c : cases) {
        sf::GameObject* body = MakeBody(c.player, c.team);
        if (!c.player) MakeBody(true, c.team);  // the player stands far away
        SetHealth(0.1f);
        auto* spawner = Make("Game/HealthSpawner", {10, 0, 10})->GetComponent<HealthSpawner>();
        Frames(1);
        sf::GameObject* pack = spawner->_health.Get();
        ASSERT_TRUE(pack && pack->ActiveSelf());
        WalkInto(body, pack);
        if (c.player) {
            // The pack heals between 0.3 and 0.8. Starting from 0.1 gives 0.4 to 0.9, below a full
            // bar, so both bounds mean something.
            EXPECT_GE(GameModel::Health(), 0.1f + 0.3f - 1e-4f);
            EXPECT_LE(GameModel::Health(), 0.1f + 0.8f + 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(GameModel::Health(), 0.1f);
        }
        // The pack is switched off, not destroyed, which is why the same pointer can be checked
        // again further down.
        EXPECT_FALSE(pack->ActiveSelf());
        EXPECT_TRUE(spawner->IsEmpty());
        // The countdown starts at 10 s or more and has already run for a few frames, hence the 0.1
        // s of slack.
        EXPECT_GE(spawner->_timer, 10.f - 0.1f);
        EXPECT_LE(spawner->_timer, 49.f);
        // The same pack comes back when the countdown has run out.
        body->transform().SetPosition(kFar);
        // Shortens the wait: 10 frames are about 0.17 s. The body was moved away first, or it
        // would use up the pack as soon as it returned.
        spawner->_timer = 0.1f;
        Frames(10);
        EXPECT_TRUE(pack->ActiveSelf());
        EXPECT_FALSE(spawner->IsEmpty());
        Restart();
    }
}

// The dead use nothing up: a corpse that falls onto a pickup leaves it for the living, a health
// pack, a meal, a weapon and a coin alike.
TEST_F(PickupsTest, ACorpseFallingOntoAPickupLeavesIt) {
    // Loads the project's layers for the ragdolls and pickups; the reset at the end returns to the
    // built-in ones for later tests.
    sf::Layers::Load();
    MakeBody(true);  // the player stands far away
    sf::GameObject* floor = sf::SceneManager::CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    // The top of the floor is at y = 0, and its 40 m reach past all four pickups, which stand 4 m
    // apart so that each gets its own corpse.
    floor->AddComponent<sf::BoxCollider>()->SetSize({40, 1, 40});
    auto* spawner = Make("Game/HealthSpawner", {-6, 0, 0})->GetComponent<HealthSpawner>();
    Frames(1);
    ASSERT_TRUE(spawner->_health.Get());
    sf::GameObject* pickups[] = {spawner->_health.Get(), Make("Game/FoodPickups/PickupBurger", {-2, 0, 0}),
                                 Make("Game/WeaponPickups/PickupAk47", {2, 0, 0}), Make("Game/PickupCoin", {6, 0, 0})};
    for (sf::GameObject* p : pickups) Make("Game/Ragdoll", p->transform().Position() + glm::vec3(0, 0.3f, 0));
    // Two seconds for the corpses to drop the 0.3 m and come to rest on the pickups.
    Frames(120);
    for (sf::GameObject* p : pickups) {
        // Destruction may be requested before it is carried out, so a pending request counts as
        // taken too.
        EXPECT_TRUE(p->ActiveSelf() && !p->IsDestroyRequested()) << p->Name();
    }
    EXPECT_FALSE(spawner->IsEmpty());
    EXPECT_EQ(GameModel::Coins(), 0);
    sf::Layers::ResetToBuiltIns();
}

TEST_F(PickupsTest, AFoodSpawnerRefillsOnlyWithThePlayerMoreThan120Away) {
    sf::GameObject* player = MakeBody(true);
    auto* spawner = Make("Game/FoodSpawner", {0, 0, 0})->GetComponent<FoodSpawner>();
    Frames(1);
    // The food is the spawner's first child; null means that nothing is on offer. It is looked up
    // anew on each call, because a refill creates another object.
    auto food = [&] { return spawner->transform().ChildCount() > 0 ? spawner->transform().GetChild(0)->gameObject() : nullptr; };
    ASSERT_NE(food(), nullptr);
    EXPECT_NE(food()->GetComponent<FoodPickup>(), nullptr);
    WalkInto(player, food());
    Frames(1);
    ASSERT_EQ(food(), nullptr);
    ASSERT_TRUE(spawner->IsEmpty());

    // This runs out after about 3 frames, so during the 30 frames at each distance only the
    // player's position holds the refill back. Exactly 120 still counts as too near.
    spawner->_timer = 0.05f;
    for (float distance : {50.f, 119.f, 120.f}) {
        player->transform().SetPosition({distance, 0, 0});
        Frames(30);
        EXPECT_TRUE(spawner->IsEmpty()) << distance;
        EXPECT_EQ(food(), nullptr) << distance;
    }
    GameModel::Player.Reset();  // no player at all: stays empty too
    player->transform().SetPosition({200, 0, 0});
    Frames(30);
    EXPECT_TRUE(spawner->IsEmpty());
    // The body already stands at 200 m and the countdown is over, so one frame is enough once the
    // model knows the player again.
    GameModel::Player = player->GetComponent<sf::CharacterMover>();
    Frames(1);
    EXPECT_FALSE(spawner->IsEmpty());
    EXPECT_NE(food(), nullptr);
}

TEST_F(PickupsTest, AnNpcTouchStartsTheCountdownAndTheFoodStays) {
    MakeBody(true);
    sf::GameObject* npc = MakeBody(false);
    auto* spawner = Make("Game/FoodSpawner", {0, 0, 0})->GetComponent<FoodSpawner>();
    Frames(1);
    sf::Ref<sf::GameObject> first = spawner->transform().GetChild(0)->gameObject();
    WalkInto(npc, first.Get());
    EXPECT_TRUE(first);
    // Empty here means that the countdown is running, not that the food has gone: the spawner
    // reports it while its child is still there.
    EXPECT_TRUE(spawner->IsEmpty());
}

TEST_F(PickupsTest, AWeaponSpawnerOffersNoPistolOrSniperAndMostlyM16s) {
    std::map<WeaponTypes, int> drawn;
    // With 3000 draws each of the five weapons should turn up, and the M16's lead over every other
    // one is far larger than chance variation.
    for (int i = 0; i < 3000; ++i) ++drawn[WeaponSpawner::DrawWeapon()];
    const std::set<WeaponTypes> offered{WeaponTypes::M16, WeaponTypes::MachineGun, WeaponTypes::Shotgun, WeaponTypes::Ak47,
                                        WeaponTypes::Uzi};
    for (auto& [weapon, n] : drawn) EXPECT_TRUE(offered.count(weapon)) << sf::EnumToString(weapon);
    EXPECT_EQ(drawn.size(), offered.size());
    for (auto w : offered)
        if (w != WeaponTypes::M16) { EXPECT_GT(drawn[WeaponTypes::M16], 3 * drawn[w]); }

    // Its pickup stands under it.
    auto* spawner = Make("Game/WeaponSpawner", {5, 0, 5})->GetComponent<WeaponSpawner>();
    Frames(1);
    ASSERT_GT(spawner->transform().ChildCount(), 0);
    auto* pickup = spawner->transform().GetChild(0)->gameObject()->GetComponent<WeaponPickup>();
    ASSERT_NE(pickup, nullptr);
    // Checks the pickup actually placed, so the spawner is held to the same list as the bare draw.
    EXPECT_TRUE(offered.count(pickup->_weaponType));
}

}  // namespace
