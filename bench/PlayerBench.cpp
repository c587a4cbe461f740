// The player's frame cost: the shipped stickman firing a stream weapon across an arena of
// boxes, with and without a target in its line of fire (a hit pass casts up to 17 rays and a
// miss one more, at most once per 0.03 s).

#include "core/GameModel.h"
#include "player/StickmanController.h"
#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void BM_PlayerFrameWhileFiring(benchmark::State& state) {
    sf::Log::SetStderr(false);
    sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
    sf::Resources::ClearCache();
    GameModel::ResetStaticState();
    sf::Engine engine;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-190.f, 190.f), size(1.f, 4.f);
    auto* floor = sf::SceneManager::CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<sf::BoxCollider>()->SetSize({400, 1, 400});
    for (int i = 0; i < 300; ++i) {
        auto* go = sf::SceneManager::CreateGameObject("Box");
        float h = size(rng) * 2;
        go->transform().SetPosition({pos(rng), h / 2, pos(rng)});
        go->AddComponent<sf::BoxCollider>()->SetSize({size(rng), h, size(rng)});
    }
    GameModel::StartGame();
    auto* player = sf::SceneManager::Instantiate("Game/Stickman", {0, 0, 0});
    if (state.range(0)) sf::SceneManager::Instantiate("Game/PracticeDummy", {0, 0, 12});
    engine.Step(1.f / 60.f);
    auto* controller = player->GetComponent<StickmanController>();
    for (auto _ : state) {
        // A full magazine each time, so the stream never runs dry.
        GameModel::ActiveWeapon = WeaponTypes::MachineGun;
        GameModel::Ammo = 350.f;
        if (!controller->IsShooting()) controller->ShootShart();
        engine.Step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations());
    GameModel::ResetStaticState();
}
BENCHMARK(BM_PlayerFrameWhileFiring)->Arg(0)->Arg(1)->ArgName("target");

}  // namespace
