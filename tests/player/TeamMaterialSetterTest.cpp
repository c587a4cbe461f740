/*
 * Checks how TeamMaterialSetter paints a stickman in its team's look. SetUp gives it three
 * materials, where the team number is the index, and two child renderers. SetTeam then writes the
 * material's name and colour to each renderer, skips empty entries and refuses numbers outside the
 * table.
 */
#include "PlayerFixture.h"

#include "platform/log/Log.h"
#include "player/TeamMaterialSetter.h"

namespace {

class TeamMaterialSetterTest : public sftest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        UseShippedAssets();
        auto* go = sf::SceneManager::CreateGameObject("Stickman");
        setter = go->AddComponent<TeamMaterialSetter>();
        setter->_materials = {{"Team/Zombie"}, {"Team/Blue"}, {"Team/Red"}};
        for (const char* part : {"Head", "Torso"})
            setter->_renderers.push_back(sf::SceneManager::CreateGameObject(part, &go->transform())->AddComponent<sf::MeshRenderer>());
    }
    TeamMaterialSetter* setter = nullptr;
};

TEST_F(TeamMaterialSetterTest, SetTeamGivesEveryRendererTheTeamsLook) {
    const char* materials[] = {"Team/Zombie", "Team/Blue", "Team/Red"};
    // Every step changes the team, so a look left over from the step before fails the check.
    for (int team : {1, 0, 2}) {
        SCOPED_TRACE(team);
        setter->SetTeam(team);
        auto look = sf::Material::Load(materials[team]);
        for (auto& r : setter->_renderers) {
            EXPECT_EQ(r->MaterialName(), materials[team]);
            EXPECT_EQ(r->_color.r, look->color.r);
            EXPECT_EQ(r->_color.b, look->color.b);
        }
    }
}

TEST_F(TeamMaterialSetterTest, MissingRenderersAndMaterialsAreSkipped) {
    // Paints red first: with the entry for team 1 emptied, the later SetTeam(1) must leave that
    // red in place.
    setter->SetTeam(2);
    setter->_renderers.push_back(nullptr);
    setter->_materials[1] = {};
    setter->SetTeam(1);
    EXPECT_EQ(setter->_renderers[0]->MaterialName(), "Team/Red");
}

TEST_F(TeamMaterialSetterTest, ATeamOutsideTheTableIsRefusedAndLogged) {
    setter->SetTeam(1);
    sf::LogCapture log;
    // 3 is the first index past the table and -1 lies just below it. Three lines in the log mean
    // one per refused call, not one per renderer.
    for (int team : {3, -1, 42}) setter->SetTeam(team);
    for (auto& r : setter->_renderers) EXPECT_EQ(r->MaterialName(), "Team/Blue");
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("no material for team 42"));
}

}  // namespace
