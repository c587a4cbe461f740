// Every level listed in the shipped scene index, played in level mode: it loads without a
// warning or an error line, holds exactly one player, one LevelSettings and a LoadGameController
// with its own number, and NPCs (or a level spawner): with none the all-cleared rule would end
// it seven seconds in.

#include "flow/ArenaFixture.h"
#include "scenarios/RunScenario.h"

#include "core/GameModel.h"
#include "flow/GameControllerLevels.h"
#include "flow/LevelSettings.h"
#include "flow/LoadGameController.h"
#include "npc/LevelEnemySpawner.h"

#include <string>
#include <vector>

namespace {

class LevelContentTest : public sftest::ShippedScenesTest {
protected:
    void SetUp() override {
        ShippedScenesTest::SetUp();
        _listener = sf::Log::AddListener([this](sf::LogLevel level, const std::string& line) {
            if (level != sf::LogLevel::Info) complaints.push_back(line);
        });
    }
    void TearDown() override {
        sf::Log::RemoveListener(_listener);
        ShippedScenesTest::TearDown();
    }
    std::vector<std::string> complaints;  // every warning and error line

private:
    int _listener = 0;
};

TEST_F(LevelContentTest, EveryListedLevelIsWholeAndPlayable) {
    const std::vector<int> levels = sftest::ListedLevels();
    ASSERT_FALSE(levels.empty());
    for (int level : levels) {
        SCOPED_TRACE("Level" + std::to_string(level));
        complaints.clear();
        GameModel::LevelIndex = level;
        Open("GameLevels");
        Frames(10);  // past the lighting style, applied 0.11 s in
        for (const auto& line : complaints) ADD_FAILURE() << line;

        auto* controller = sf::GameObject::Find("GameController");
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->GetComponent<GameControllerLevels>()->Playing()) << "it must not end as it starts";
        EXPECT_EQ(sf::GameObject::FindGameObjectsWithTag("Player").size(), 1u);
        EXPECT_EQ(sf::FindObjectsOfType<LevelSettings>().size(), 1u);
        auto loaders = sf::FindObjectsOfType<LoadGameController>();
        ASSERT_EQ(loaders.size(), 1u);
        EXPECT_EQ(loaders[0]->_levelIndex, level) << "--scene Level" << level << " would open another level";

        size_t npcs = 0;
        for (const auto& enemy : GameModel::EnemiesList) npcs += bool(enemy);
        EXPECT_TRUE(npcs > 0 || !sf::FindObjectsOfType<LevelEnemySpawner>().empty())
            << "an empty NPC list wins the level seven seconds in";
    }
}

}  // namespace
