#pragma once
// Fixtures for the NPC spawners: a content folder whose NPC templates are empty objects carrying
// a SpawnProbe, so a test sees which template each spawn used, a player stand-in at the origin,
// and stand-ins for registered NPCs.

#include "core/CoreFixture.h"

#include "core/GameModel.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

#include <string>
#include <vector>

namespace sftest {

/// Marks an object created from one of the spawner test templates.
class SpawnProbe : public sf::Component {
    SF_COMPONENT(SpawnProbe)
};

/// Something to stand for the player or for a registered NPC.
class StandIn : public sf::Component {
    SF_COMPONENT(StandIn)
};

class SpawnerTest : public CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        sf::Assets::SetRoot(STICKFRONT_TEST_DATA "/assets/spawners");
        sf::Resources::ClearCache();
    }
    /// A fresh engine and game state for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }
    void LoadScene(const std::string& name) { sf::SceneManager::LoadSceneNow(name); }

    sf::Component* MakeStandIn(const std::string& name, const glm::vec3& at) {
        auto* go = sf::SceneManager::CreateGameObject(name);
        go->transform().SetPosition(at);
        return go->AddComponent<StandIn>();
    }
    void PlacePlayer(const glm::vec3& at) { GameModel::Player = MakeStandIn("Player", at); }
    /// Fills the NPC list with n live entries.
    void Register(int n) {
        for (int i = 0; i < n; ++i) GameModel::AddEnemy(MakeStandIn("Registered", {0, -50, 0}));
    }

    /// The names of everything spawned so far, in creation order.
    static std::vector<std::string> Spawned() {
        std::vector<std::string> names;
        for (auto* p : sf::SceneManager::FindObjectsOfType<SpawnProbe>()) names.push_back(p->gameObject()->Name());
        return names;
    }
};

}  // namespace sftest
