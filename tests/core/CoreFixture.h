#pragma once
// Fixtures for the game-state tests: a real settings store in a fresh temporary file, the game's
// static state as at app start, and the log kept off standard error.

#include "TestEngine.h"

#include "core/GameModel.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace sftest {

/// A settings store on a file of its own, installed as the run's store while alive.
class TempStore {
public:
    TempStore() {
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("stickfront-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        store = std::make_unique<sf::SettingsStore>((_dir / "settings.db").string());
        sf::SettingsStore::SetInstance(store.get());
    }
    ~TempStore() {
        sf::SettingsStore::SetInstance(nullptr);
        store.reset();
        std::filesystem::remove_all(_dir);
    }
    std::filesystem::path Dir() const { return _dir; }
    std::unique_ptr<sf::SettingsStore> store;

private:
    std::filesystem::path _dir;
};

/// The first seed from 1 up whose first Random::Value() satisfies the test, so a case can say
/// which draw it needs instead of hard-coding seeds.
inline uint64_t SeedWhereFirstValue(const std::function<bool(float)>& wanted) {
    for (uint64_t seed = 1; seed < 100000; ++seed) {
        sf::Random::Seed(seed);
        if (wanted(sf::Random::Value())) return seed;
    }
    ADD_FAILURE() << "no seed gives the wanted draw";
    return 1;
}
inline float FirstValueOf(uint64_t seed) {
    sf::Random::Seed(seed);
    return sf::Random::Value();
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        sf::Log::SetStderr(false);
        GameModel::ResetStaticState();
        temp = std::make_unique<TempStore>();
    }
    void TearDown() override {
        temp.reset();
        GameModel::ResetStaticState();
    }
    sf::SettingsStore& Store() { return *temp->store; }
    std::unique_ptr<TempStore> temp;
};

/// The same with an engine, for tests that need scene objects.
class CoreEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameModel::ResetStaticState();
        temp = std::make_unique<TempStore>();
    }
    void TearDown() override {
        temp.reset();
        GameModel::ResetStaticState();
        EngineTest::TearDown();
    }
    std::unique_ptr<TempStore> temp;
};

}  // namespace sftest
