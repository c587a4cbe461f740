#pragma once
// A fresh engine for a test: clean scenes, clocks and delayed calls, the log kept off standard
// error, and content read from tests/data/assets.

#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sftest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        sf::Log::SetStderr(false);
        sf::Assets::SetRoot(STICKFRONT_TEST_DATA "/assets");
        sf::Resources::ClearCache();
        sf::SceneIndex::Clear();
        engine = std::make_unique<sf::Engine>();
    }
    void TearDown() override {
        engine.reset();
        sf::Assets::SetRoot("");
        sf::Resources::ClearCache();
        sf::SceneIndex::Clear();
        sf::Time::SetTimeScale(1.f);
    }
    /// Runs frames of 1/60 s.
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    std::unique_ptr<sf::Engine> engine;
};

/// The message of the content error that f throws, or "(accepted)" when it throws none.
template <class F> std::string ContentErrorOf(F&& f) {
    try {
        f();
    } catch (const sf::ContentError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace sftest
