#pragma once
// What several benchmarks set up alike: a fresh run's content state, a window for the drawn
// ones, and a fighting arena of armed NPCs on a flat floor.

#include "core/GameModel.h"
#include "npc/EnemyStickman.h"
#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneIndex.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace benchsetup {

// The game's own assets, nothing parsed yet, no navmesh kept in memory or in a data dir, the game
// model as at start-up, and one seed.
inline void FreshContent(uint64_t seed = 7) {
    sf::Log::SetStderr(false);
    sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
    sf::Resources::ClearCache();
    sf::SceneIndex::Clear();
    sf::NavSystem::ClearMemoryCache();
    sf::NavSystem::SetCacheDirectory("");
    // As a player's first run finds them: the shipped scenes' meshes, baked by the build.
    sf::NavSystem::SetShippedDirectories({STICKFRONT_BUILT_NAVMESH});
    GameModel::ResetStaticState();
    sf::Random::Seed(seed);
}

// A 1280 x 720 window without vsync; false (and the benchmark skipped) where there is no display.
inline bool OpenWindow(sf::Window& window, benchmark::State& state) {
    sf::Window::Options options;
    options.vsync = false;
    std::string error;
    if (window.Open(options, error)) return true;
    state.SkipWithError(("no window (run under xvfb-run): " + error).c_str());
    return false;
}

// A 200 m walkable square, a player in the middle and `count` NPCs of the three teams around it,
// stepped until they are initialised and fighting. Nobody dies, so the arena stays full.
struct NpcArena {
    explicit NpcArena(int count) {
        FreshContent();
        engine = std::make_unique<sf::Engine>();
        auto* floor = sf::SceneManager::CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        auto* box = floor->AddComponent<sf::BoxCollider>();
        box->SetSize({200, 1, 200});
        box->SetNavWalkable(true);
        sf::NavSystem::Instance()->Rebuild();
        GameModel::StartGame();
        GameModel::GodMode = true;
        GameModel::ScreenshotMode = true;
        GameModel::NpcsSeePlayer = true;
        player = sf::SceneManager::CreateGameObject("Player");
        GameModel::Player = player->AddComponent<sf::CharacterMover>();
        const char* templates[] = {"Game/EnemyBlue", "Game/EnemyRed", "Game/EnemyNone"};
        for (int i = 0; i < count; ++i) {
            glm::vec3 at(sf::Random::Range(-60.f, 60.f), 0.f, sf::Random::Range(-60.f, 60.f));
            auto* go = sf::SceneManager::Instantiate(templates[i % 3], at);
            npcs.push_back(go->GetComponent<EnemyStickman>());
        }
        Frames(120);
    }
    ~NpcArena() {
        engine.reset();
        GameModel::ResetStaticState();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.f / 60.f);
    }
    std::unique_ptr<sf::Engine> engine;
    sf::GameObject* player = nullptr;
    std::vector<EnemyStickman*> npcs;
};

}  // namespace benchsetup
