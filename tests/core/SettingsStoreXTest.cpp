/*
 * Pins down how the model's persistent values are kept in the settings store. The tests write on
 * one side and read on the other, through SettingsStoreX or GameModel and through the raw store,
 * so a wrong key, type or cached value shows up. Some then remove the store instance and check
 * that reads fall back to defaults and writes are dropped.
 */
#include "CoreFixture.h"

#include "core/GameModel.h"
#include "core/SettingsStoreX.h"

#include <functional>
#include <string>

namespace {

class SettingsStoreXTest : public sftest::CoreTest {};

TEST_F(SettingsStoreXTest, ABooleanIsTrueOnlyForTheStoredIntOne) {
    struct Case {
        const char* what;
        // Receives the raw store, so that a row can write ints and floats directly, while the
        // SetBool rows ignore it and go through SettingsStoreX.
        std::function<void(sf::SettingsStore&)> store;
        bool reads;
    };
    const Case cases[] = {
        {"missing", [](sf::SettingsStore&) {}, false},
        {"int 1", [](sf::SettingsStore& s) { s.SetInt("EASY_MODE", 1); }, true},
        {"int 0", [](sf::SettingsStore& s) { s.SetInt("EASY_MODE", 0); }, false},
        {"int 2", [](sf::SettingsStore& s) { s.SetInt("EASY_MODE", 2); }, false},
        {"int -1", [](sf::SettingsStore& s) { s.SetInt("EASY_MODE", -1); }, false},
        {"float 1", [](sf::SettingsStore& s) { s.SetFloat("EASY_MODE", 1.f); }, false},
        {"SetBool true", [](sf::SettingsStore&) { SettingsStoreX::SetBool("EASY_MODE", true); }, true},
        {"SetBool false", [](sf::SettingsStore&) { SettingsStoreX::SetBool("EASY_MODE", false); }, false},
    };
    for (const auto& c : cases) {
        // Clears what the previous row left, so the result comes from this row's write alone.
        Store().DeleteKey("EASY_MODE");
        c.store(Store());
        EXPECT_EQ(SettingsStoreX::GetBool("EASY_MODE"), c.reads) << c.what;
        // IsEasyMode reads the same key, so it must follow the same rule: an int 2 or a float 1
        // reads as false.
        EXPECT_EQ(GameModel::IsEasyMode(), c.reads) << c.what;
    }
}

TEST_F(SettingsStoreXTest, SetBoolStoresOneOrZeroAndReportsAMissingStore) {
    EXPECT_TRUE(SettingsStoreX::SetBool("DIFFICULTY_MODE_SET", true));
    // The fallback -5 is neither 1 nor 0, so a key that was not written cannot pass for a stored
    // boolean.
    EXPECT_EQ(Store().GetInt("DIFFICULTY_MODE_SET", -5), 1);
    EXPECT_TRUE(SettingsStoreX::SetBool("DIFFICULTY_MODE_SET", false));
    EXPECT_EQ(Store().GetInt("DIFFICULTY_MODE_SET", -5), 0);

    // With no store instance the setter returns false, and the read below gives false instead of
    // the true just passed in.
    sf::SettingsStore::SetInstance(nullptr);
    EXPECT_FALSE(SettingsStoreX::SetBool("DIFFICULTY_MODE_SET", true));
    EXPECT_FALSE(GameModel::DifficultyModeSet());
}

// A fresh installation, and a run without a store, read the same defaults.
TEST_F(SettingsStoreXTest, FreshInstallationDefaults) {
    // Shared by both situations; the label tells in a failure message which one was being read.
    auto check = [](const char* where) {
        EXPECT_EQ(GameModel::Level(), 1) << where;
        EXPECT_FLOAT_EQ(GameModel::Xp(), 0.f) << where;
        EXPECT_EQ(GameModel::MissionNumber(), 0) << where;
        EXPECT_EQ(GameModel::LevelUnlocked(), 1) << where;
        EXPECT_EQ(GameModel::AppLaunchCount(), 1) << where;
        EXPECT_FLOAT_EQ(GameModel::HighScore(), 0.f) << where;
        EXPECT_EQ(GameModel::Coins(), 0) << where;
        EXPECT_EQ(GameModel::ZombiesKilled(), 0) << where;
        EXPECT_FALSE(GameModel::LoggedInstalledApp()) << where;
        EXPECT_FALSE(GameModel::IsEasyMode()) << where;
        EXPECT_FALSE(GameModel::DifficultyModeSet()) << where;
    };
    check("fresh store");
    // Has to follow the first check, which needs the fixture's store still in place.
    sf::SettingsStore::SetInstance(nullptr);
    check("no store");
    GameModel::SetCoins(5);  // goes nowhere
    EXPECT_EQ(GameModel::Coins(), 0);
}

// Every property goes to the store on every access: a value written behind the model's back is
// what the next read sees, and each setter writes its own key with its own type.
TEST_F(SettingsStoreXTest, PropertiesReadAndWriteTheirKeysWithoutACache) {
    struct IntKey {
        const char* key;
        int (*get)();
        void (*set)(int);
    };
    const IntKey ints[] = {
        {"LEVEL", &GameModel::Level, &GameModel::SetLevel},
        {"MISSION", &GameModel::MissionNumber, &GameModel::SetMissionNumber},
        {"LEVEL_UNLOCKED", &GameModel::LevelUnlocked, &GameModel::SetLevelUnlocked},
        {"APP_LAUNCH_COUNT", &GameModel::AppLaunchCount, &GameModel::SetAppLaunchCount},
        {"COINS", &GameModel::Coins, &GameModel::SetCoins},
        {"ZOMBIES_KILLED", &GameModel::ZombiesKilled, &GameModel::SetZombiesKilled},
    };
    for (const auto& k : ints) {
        // Two different numbers test the two directions. The setter's 7 is read from the raw
        // store, then 11 is written there and read through the model, where a cached 7 would fail.
        k.set(7);
        // The fallback -1 differs from the 7 just set, so a setter that wrote another key is
        // caught.
        EXPECT_EQ(Store().GetInt(k.key, -1), 7) << k.key;
        Store().SetInt(k.key, 11);
        EXPECT_EQ(k.get(), 11) << k.key;
    }
    struct FloatKey {
        const char* key;
        float (*get)();
        void (*set)(float);
    };
    for (const FloatKey& k : {FloatKey{"XP", &GameModel::Xp, &GameModel::SetXp},
                              FloatKey{"HIGH_SCORE", &GameModel::HighScore, &GameModel::SetHighScore}}) {
        // 2.5 and 3.5 have fractions, so a value that passed through an int on the way would not
        // compare equal.
        k.set(2.5f);
        EXPECT_FLOAT_EQ(Store().GetFloat(k.key, -1.f), 2.5f) << k.key;
        Store().SetFloat(k.key, 3.5f);
        EXPECT_FLOAT_EQ(k.get(), 3.5f) << k.key;
    }
    struct BoolKey {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    // The element type is spelled out in the braced list because the loop cannot deduce it from
    // nested braces.
    for (const BoolKey& k : {BoolKey{"LOGGED_INSTALLED_APP", &GameModel::LoggedInstalledApp, &GameModel::SetLoggedInstalledApp},
                             BoolKey{"EASY_MODE", &GameModel::IsEasyMode, &GameModel::SetIsEasyMode},
                             BoolKey{"DIFFICULTY_MODE_SET", &GameModel::DifficultyModeSet, &GameModel::SetDifficultyModeSet}}) {
        k.set(true);
        // Booleans are stored as ints, so true must appear as 1, and a raw 0 written afterwards
        // must read back as false.
        EXPECT_EQ(Store().GetInt(k.key, -1), 1) << k.key;
        Store().SetInt(k.key, 0);
        EXPECT_FALSE(k.get()) << k.key;
    }
}

}  // namespace
