// The damage zone: a character tagged "Player" standing in it loses about one health bar per
// second, counted as attacks; anything else standing there costs nothing.

#include "core/CoreFixture.h"

#include "world/GameHealthDecreaseTrigger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/scene/SceneManager.h"

#include <string>

namespace {

int g_attacks = 0, g_quiet = 0;
void CountDamage(bool attack) { ++(attack ? g_attacks : g_quiet); }

struct ZoneCase {
    const char* name;
    const char* tag;
    float lossPerSecond;
};

class DamageZoneTest : public sftest::CoreEngineTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(DamageZoneTest, OnlyThePlayerLosesHealthWhileInside) {
    const ZoneCase& c = GetParam();
    GameModel::StartGame();
    g_attacks = g_quiet = 0;
    GameModel::OnGetDamage.Add(&CountDamage);

    auto* zone = sf::SceneManager::CreateGameObject("Zone");
    auto* box = zone->AddComponent<sf::BoxCollider>();
    box->SetSize({4, 4, 4});
    box->SetTrigger(true);
    zone->AddComponent<GameHealthDecreaseTrigger>();
    // Outside at first, so entering is part of what is measured.
    auto* who = sf::SceneManager::CreateGameObject("Someone");
    who->SetTag(c.tag);
    who->transform().SetPosition({10, 0, 0});
    who->AddComponent<sf::CharacterMover>();
    Frames(5);
    ASSERT_EQ(GameModel::Health(), 1.f);

    who->transform().SetPosition({0, 0, 0});
    Frames(60);
    EXPECT_NEAR(1.f - GameModel::Health(), c.lossPerSecond, 0.05f);
    EXPECT_EQ(g_quiet, 0) << "every loss is an attack";
    EXPECT_EQ(g_attacks > 0, c.lossPerSecond > 0.f);

    // Out again: the loss stops.
    who->transform().SetPosition({10, 0, 0});
    Frames(5);
    const float health = GameModel::Health();
    Frames(30);
    EXPECT_EQ(GameModel::Health(), health);
    GameModel::OnGetDamage.Remove(&CountDamage);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageZoneTest,
                         ::testing::Values(ZoneCase{"Player", "Player", 1.f}, ZoneCase{"Enemy", "Enemy", 0.f},
                                           ZoneCase{"Untagged", "", 0.f},
                                           // The tag is compared exactly.
                                           ZoneCase{"LowerCase", "player", 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
