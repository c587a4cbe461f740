// The level HUD on the shipped "GameLevels" scene: the fire button and ammunition bar follow the
// weapon taken, a weapon shot dry hides the bar, the health bar keeps its fill when empty, and
// the arena HUD's displays that level mode has no use for stay hidden.

#include "flow/ArenaFixture.h"

#include "platform/gui/Slider.h"

namespace {

class LevelHudTest : public sftest::ShippedScenesTest {
protected:
    void SetUp() override {
        ShippedScenesTest::SetUp();
        GameModel::LevelIndex = 1;
        Open("GameLevels");
        Frames(10);
    }
};

TEST_F(LevelHudTest, FireButtonAndAmmoBarFollowTheWeaponTaken) {
    struct Case {
        WeaponTypes weapon;
        bool fireButton, ammoBar;
    };
    EXPECT_FALSE(Shown("ButtonShoot")) << "a level starts empty-handed";
    EXPECT_FALSE(Shown("AmmoBar"));
    for (const Case& c : {Case{WeaponTypes::Pistol2, true, false}, Case{WeaponTypes::M16, true, true},
                          Case{WeaponTypes::Pistol1, true, false}, Case{WeaponTypes::Ak47, true, true}}) {
        GameModel::CollectWeaponInvoke(c.weapon);
        GameModel::ActiveWeapon = c.weapon;
        Frames(1);
        EXPECT_EQ(Shown("ButtonShoot"), c.fireButton) << int(c.weapon);
        EXPECT_EQ(Shown("AmmoBar"), c.ammoBar) << int(c.weapon);
    }
    // Held fire empties the rifle; the pistol takes over and the bar goes until a rifle is taken.
    sf::Input::QueueKey("Left Ctrl", true);
    Seconds(6.f);
    sf::Input::QueueKey("Left Ctrl", false);
    Frames(1);
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Pistol1);
    EXPECT_FALSE(Shown("AmmoBar"));
    EXPECT_TRUE(Shown("ButtonShoot"));
}

TEST_F(LevelHudTest, AnEmptyHealthBarKeepsItsFillAndArenaDisplaysStayHidden) {
    GameModel::DecreaseHealthQuiet(1.5f);
    GameModel::OnHealthChangedInvoke();
    Frames(1);
    auto* bar = sf::GameObject::Find("LevelsHUD/UIGame/HealthBar")->GetComponent<sf::Slider>();
    EXPECT_EQ(bar->Value(), 0.f);
    EXPECT_NE(bar->Fill(), nullptr);
    EXPECT_TRUE(bar->Fill()->ActiveSelf());
    for (const char* arenaOnly : {"FoodBar", "MissionPanel", "ScoreRed", "MatchClock", "XpBar", "Coins", "FriendlySpeech"})
        EXPECT_FALSE(Shown(arenaOnly)) << arenaOnly;
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_TRUE(Shown("TurnStrip"));
}

}  // namespace
