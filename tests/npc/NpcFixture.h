#pragma once
// NPCs in a fresh engine with the shipped templates: a flat walkable ground (so agents stand on a
// navmesh), a stand-in player (a character mover registered as GameModel.Player), a camera that
// can be turned toward or away from the NPCs, and the log captured.

#include "core/CoreFixture.h"

#include "npc/EnemyStickman.h"
#include "platform/content/Assets.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

#include <string>
#include <string_view>

namespace sftest {

class NpcTest : public CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        sf::Resources::ClearCache();
        log = std::make_unique<sf::LogCapture>();
        GameModel::StartGame();
        GameModel::MissionObjectives = {MissionObjective(3), MissionObjective(DinosaurTypes::Trex, 3)};
        GameModel::ObjectivesCounters = {0, 0};
    }
    void TearDown() override {
        log.reset();
        CoreEngineTest::TearDown();
    }

    /// A 120 m square of walkable ground with its top at y = 0, and its navmesh.
    void Ground() {
        sf::NavSystem::SetCacheDirectory("");
        auto* go = sf::SceneManager::CreateGameObject("Ground");
        go->transform().SetPosition({0, -0.5f, 0});
        auto* box = go->AddComponent<sf::BoxCollider>();
        box->SetSize({120, 1, 120});
        box->SetNavWalkable(true);
        sf::NavSystem::Instance()->Rebuild();
    }

    /// The stand-in player: a character mover at `at`, of the player's team.
    sf::CharacterMover* Player(glm::vec3 at, int team = 1) {
        GameModel::PlayerTeam = team;
        auto* go = sf::SceneManager::CreateGameObject("Player");
        go->transform().SetPosition(at);
        go->SetLayer(8);
        auto* mover = go->AddComponent<sf::CharacterMover>();
        GameModel::Player = mover;
        return mover;
    }

    /// A camera at `at` looking at `lookAt`.
    sf::Camera* CameraAt(glm::vec3 at, glm::vec3 lookAt) {
        auto* go = sf::SceneManager::CreateGameObject("Camera");
        go->transform().SetPosition(at);
        go->transform().LookAt(lookAt);
        return go->AddComponent<sf::Camera>();
    }

    /// An NPC from a shipped template, started and initialised (Init runs 0.01 s after Start).
    EnemyStickman* Npc(const std::string& templ, glm::vec3 at) {
        auto* go = sf::SceneManager::Instantiate(templ, at);
        EXPECT_NE(go, nullptr) << templ;
        if (!go) return nullptr;
        auto* npc = go->GetComponent<EnemyStickman>();
        Frames(2);
        return npc;
    }

    void Seconds(float s) { Frames(int(s * 60.f + 0.5f)); }
    int LogCount(std::string_view text) const {
        int n = 0;
        for (auto& l : log->Lines()) n += l.find(text) != std::string::npos;
        return n;
    }
    std::unique_ptr<sf::LogCapture> log;
};

}  // namespace sftest
