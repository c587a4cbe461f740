/*
 * Drives the arena console through text commands and checks both the reply and what changed in the
 * game. Each test opens or loads the "Survival" scene, runs commands through sf::Console, then
 * reads GameModel or looks objects up by name. Frames matter as much as commands: the spawn
 * allowance is counted per frame, and a reload needs frames to run before its effect is checked.
 */
#include "flow/ArenaFixture.h"

#include "core/GameModel.h"
#include "flow/ArenaConsole.h"
#include "flow/GameController.h"
#include "platform/reflect/Reflector.h"
#include "platform/console/Console.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

namespace {

class ArenaConsoleTest : public sftest::ShippedScenesTest {
protected:
    void SetUp() override {
        ShippedScenesTest::SetUp();
        ArenaConsole::Install();
    }
    void TearDown() override {
        ArenaConsole::Uninstall();
        // The development switch outlives a test, and one test turns it on; left on, "god" would
        // no longer be refused where the bad-argument cases expect it.
        sf::Console::SetDevelopment(false);
        ShippedScenesTest::TearDown();
    }
};

TEST_F(ArenaConsoleTest, BadArgumentsAndUnsafePathsAreRefused) {
    Open("Survival");
    struct Case {
        const char* command;
        const char* answer;
    } cases[] = {
        {"spawn Game/PracticeDummy 1 2", "Usage: spawn"},
        {"spawn Game/PracticeDummy 1 two 3", "Usage: spawn"},
        {"spawn Game/NoSuchThing 0 0 0", "cannot spawn"},
        {"spawn ../scenes/Survival 0 0 0", "cannot spawn"},
        {"spawn /etc/passwd 0 0 0", "cannot spawn"},
        {"give", "Usage: give"},
        {"give Bazooka", "Usage: give"},
        {"nospawn now", "Usage: nospawn"},
        {"god", "development"},
    };
    // Answers are matched as substrings, so a usage text may say more. Two coordinates or the word
    // "two" fail as usage, while a well-formed command with an unusable path gets as far as
    // "cannot spawn".
    for (const Case& c : cases) {
        sf::ConsoleResult r = sf::Console::Run(c.command);
        EXPECT_FALSE(r.ok) << c.command;
        EXPECT_NE(r.text.find(c.answer), std::string::npos) << c.command << ": " << r.text;
    }
    EXPECT_EQ(sf::GameObject::Find("NoSuchThing"), nullptr);
}

TEST_F(ArenaConsoleTest, SpawnGiveAndGodDoWhatTheySay) {
    Open("Survival");
    ASSERT_TRUE(sf::Console::Run("spawn Game/PracticeDummy 3 0 -4").ok);
    sf::GameObject* dummy = sf::GameObject::Find("PracticeDummy");
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->transform().Position(), glm::vec3(3, 0, -4));

    ASSERT_TRUE(sf::Console::Run("give Ak47").ok);
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Ak47);
    EXPECT_EQ(GameModel::Ammo, float(WeaponsModel::WeaponsMaxAmmoDict[WeaponTypes::Ak47]));
    // Team 0 is refused the gun, and the refusal must leave the Ak47 in hand.
    GameModel::PlayerTeam = 0;
    EXPECT_FALSE(sf::Console::Run("give Uzi").ok);
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Ak47);

    sf::Console::SetDevelopment(true);
    EXPECT_TRUE(sf::Console::Run("god").ok);
    EXPECT_TRUE(GameModel::GodMode);
    EXPECT_TRUE(sf::Console::Run("god").ok);
    EXPECT_FALSE(GameModel::GodMode);
}

// A script cannot bury the game in objects: spawn makes at most so many in a frame and keeps at
// most so many standing, and says so when it refuses.
TEST_F(ArenaConsoleTest, SpawnIsCappedInOneFrameAndInAll) {
    Open("Survival");
    // Runs no frame itself, so all n attempts share one frame's allowance. Returns how many
    // succeeded and the last refusal.
    auto spawnMany = [](int n) {
        int made = 0;
        std::string refusal;
        for (int i = 0; i < n; ++i) {
            sf::ConsoleResult r = sf::Console::Run("spawn Game/PracticeDummy " + std::to_string(i % 20) + " 0 30");
            if (r.ok) ++made;
            else refusal = r.text;
        }
        return std::make_pair(made, refusal);
    };
    // 55 attempts: 50 succeed and the last 5 are refused. The expected texts spell out 50 and 300,
    // so they must change along with the constants.
    auto [made, refusal] = spawnMany(ArenaConsole::MaxSpawnsPerFrame + 5);
    EXPECT_EQ(made, ArenaConsole::MaxSpawnsPerFrame);
    EXPECT_NE(refusal.find("at most 50 in one frame"), std::string::npos) << refusal;
    int total = made;
    while (total < ArenaConsole::MaxSpawnedAlive) {
        Frames(1);
        total += spawnMany(ArenaConsole::MaxSpawnsPerFrame).first;
    }
    // A new frame renews the allowance, so the next refusal can only come from the total.
    Frames(1);
    std::tie(made, refusal) = spawnMany(1);
    EXPECT_EQ(made, 0);
    EXPECT_NE(refusal.find("300 spawned objects already stand"), std::string::npos) << refusal;
    // What is gone makes room again.
    sf::SceneManager::Destroy(sf::GameObject::Find("PracticeDummy"));
    Frames(1);
    // One gone leaves 299 standing: the first attempt fills the place, the second is refused.
    EXPECT_EQ(spawnMany(2).first, 1);
}

// A stand-in for the NPC spawner, answering to its type name. It is kept out of the registry so
// that content never gets it in place of the real one.
class FakeSpawner : public sf::Component {
public:
    static constexpr const char* StaticTypeName() { return "EnemySpawner"; }
    const char* TypeName() const override { return "EnemySpawner"; }
    // Shared by every instance, hence the reset at the start of the test.
    static inline int Started = 0;
    void Reflect(sf::Reflector& r) override { r.Method("StartSpawn", &FakeSpawner::StartSpawn); }
    void StartSpawn() { ++Started; }
};

TEST_F(ArenaConsoleTest, NoSpawnSilencesTheSpawnerNowAndAfterReloads) {
    FakeSpawner::Started = 0;
    // Not Open(), which would run the first frame before the spawner is linked.
    sf::SceneManager::LoadSceneNow("Survival");
    // The arena's spawner, linked to the controller as the arena scene links it.
    sf::GameObject* spawner = sf::SceneManager::CreateGameObject("EnemySpawner");
    spawner->AddComponent<FakeSpawner>();
    sf::FieldRef field = sf::FindField(*sf::FindObjectOfType<GameController>(), "_enemySpawner");
    ASSERT_NE(field.ptr, nullptr);
    // The cast is unchecked: the field must really be a Ref to a GameObject.
    static_cast<sf::Ref<sf::GameObject>*>(field.ptr)->Reset(spawner);
    Frames(1);
    EXPECT_EQ(FakeSpawner::Started, 1) << "the arena starts its spawner";

    // A spawner kept across loads stands for the fresh one each arena load brings.
    sf::GameObject* kept = sf::SceneManager::CreateGameObject("KeptSpawner");
    kept->AddComponent<FakeSpawner>();
    sf::SceneManager::DontDestroyOnLoad(kept);
    ASSERT_TRUE(sf::Console::Run("nospawn").ok);
    EXPECT_FALSE(spawner->GetComponent<FakeSpawner>()->Enabled());
    // Switched on again by hand, so that finding it off later proves the load did it. Only the
    // kept spawner is read after the reload, since the other belongs to the old scene.
    kept->GetComponent<FakeSpawner>()->SetEnabled(true);
    sf::SceneManager::ReloadActiveScene();
    Frames(2);
    EXPECT_FALSE(kept->GetComponent<FakeSpawner>()->Enabled()) << "switched off again at the load";
}

}  // namespace
