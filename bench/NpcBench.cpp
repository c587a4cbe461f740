// Armed stickman costs: a whole frame of an arena of N fighting NPCs (navmesh walking, one sight
// ray per NPC per frame, shooting), and its two per-NPC parts on their own — the closest-target
// walk over the NPC list and one sight test.

#include "core/GameModel.h"
#include "npc/EnemyStickman.h"
#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A 200 m walkable square, a player in the middle and `count` NPCs of the three teams around it.
struct NpcArena {
    explicit NpcArena(int count) {
        sf::Log::SetStderr(false);
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        sf::Resources::ClearCache();
        GameModel::ResetStaticState();
        engine = std::make_unique<sf::Engine>();
        sf::Random::Seed(7);
        sf::NavSystem::SetCacheDirectory("");
        auto* floor = sf::SceneManager::CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        auto* box = floor->AddComponent<sf::BoxCollider>();
        box->SetSize({200, 1, 200});
        box->SetNavWalkable(true);
        sf::NavSystem::Instance()->Rebuild();
        GameModel::StartGame();
        GameModel::GodMode = true;
        GameModel::ScreenshotMode = true;  // nobody dies: the arena stays full
        GameModel::NpcsSeePlayer = true;
        auto* player = sf::SceneManager::CreateGameObject("Player");
        GameModel::Player = player->AddComponent<sf::CharacterMover>();
        const char* templates[] = {"Game/EnemyBlue", "Game/EnemyRed", "Game/EnemyNone"};
        for (int i = 0; i < count; ++i) {
            glm::vec3 at(sf::Random::Range(-60.f, 60.f), 0.f, sf::Random::Range(-60.f, 60.f));
            auto* go = sf::SceneManager::Instantiate(templates[i % 3], at);
            npcs.push_back(go->GetComponent<EnemyStickman>());
        }
        for (int i = 0; i < 120; ++i) engine->Step(1.f / 60.f);  // initialised and fighting
    }
    ~NpcArena() {
        engine.reset();
        GameModel::ResetStaticState();
    }
    std::unique_ptr<sf::Engine> engine;
    std::vector<EnemyStickman*> npcs;
};

void BM_NpcArenaFrame(benchmark::State& state) {
    NpcArena arena(int(state.range(0)));
    for (auto _ : state) arena.engine->Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NpcArenaFrame)->Arg(10)->Arg(30)->ArgName("npcs")->Unit(benchmark::kMicrosecond);

void BM_NpcFindClosestTarget(benchmark::State& state) {
    NpcArena arena(int(state.range(0)));
    EnemyStickman* npc = arena.npcs.front();
    for (auto _ : state) {
        npc->FindClosestTarget();
        benchmark::DoNotOptimize(npc->Target());
    }
}
BENCHMARK(BM_NpcFindClosestTarget)->Arg(30)->ArgName("npcs");

void BM_NpcSightTest(benchmark::State& state) {
    NpcArena arena(30);
    EnemyStickman* npc = arena.npcs.front();
    for (auto _ : state) {
        npc->UpdateCanSeeTarget();
        benchmark::DoNotOptimize(npc->CanSeeTarget());
    }
}
BENCHMARK(BM_NpcSightTest);

}  // namespace
