/*
 * Checks that StickmanWeaponsView keeps the weapon model, the arm pose and the firing effect in
 * step with the weapon it is given. SetWeapon picks one entry in each of two groups, while
 * SetWeaponFiring moves a single active effect between weapons. A player's view also listens to
 * GameModel::OnCollectWeapon while it is active. The fixture's MakeView leaves its result in view
 * and the effects in firing, keyed by weapon. The event, the time scale and the screenshot flag
 * are global, so a test that changes them has to undo that.
 */
#include "PlayerFixture.h"

#include "core/GameModel.h"
#include "platform/time/Time.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

class WeaponsView : public sftest::PlayerTest {};

TEST_F(WeaponsView, SetWeaponShowsTheModelAndItsArmPoseOnly) {
    struct Case {
        WeaponTypes weapon;
        const char* arms;
    } cases[] = {
        {WeaponTypes::Uzi, "ArmsMachineGun"}, {WeaponTypes::Ak47, "ArmsMachineGun"},
        {WeaponTypes::Sniper, "ArmsRifle"},   {WeaponTypes::Shotgun, "ArmsRifle"},
        {WeaponTypes::Pistol2, "ArmsPistol"}, {WeaponTypes::None, "ArmsNoWeapon"},
    };
    MakeView();
    Frames(1);
    for (const Case& c : cases) {
        const std::string weapon = sf::EnumToString(c.weapon);
        SCOPED_TRACE(weapon);
        view->SetWeapon(c.weapon);
        // Models are found by the enumerator's own name, and ElementsAre with one name also fails
        // if a second model stays enabled. None counts as a weapon here, with an entry of its own
        // in both groups.
        EXPECT_THAT(EnabledGroups(view->_weaponsGroup.Get()), ElementsAre(weapon));
        EXPECT_THAT(EnabledGroups(view->_armsGroup.Get()), ElementsAre(c.arms));
    }
}

TEST_F(WeaponsView, SetWeaponBeforeAnyStartBuildsTheCatalogueAndSticks) {
    // An NPC shows its weapon from its own Start, which may run before the view's and the groups'.
    MakeView();
    // Guards the premise: if something had already built the catalogue, the call below would no
    // longer prove that SetWeapon builds it on demand.
    ASSERT_FALSE(WeaponsModel::IsInited());
    view->SetWeapon(WeaponTypes::Uzi);
    // The pending Start calls run in this frame and must not overwrite the weapon already chosen.
    Frames(1);
    EXPECT_THAT(EnabledGroups(view->_weaponsGroup.Get()), ElementsAre("Uzi"));
    EXPECT_THAT(EnabledGroups(view->_armsGroup.Get()), ElementsAre("ArmsMachineGun"));
}

TEST_F(WeaponsView, OnlyThePlayersViewFollowsCollectedWeapons) {
    MakeView({}, /*isPlayer=*/true);
    // The next MakeView points view at the new object, so the player's view has to be kept aside
    // first.
    StickmanWeaponsView* playerView = view;
    MakeView();
    StickmanWeaponsView* npcView = view;
    Frames(1);
    // Gives the NPC a weapon other than M16, so that wrongly following the event would show.
    npcView->SetWeapon(WeaponTypes::Pistol1);
    GameModel::OnCollectWeapon.Raise(WeaponTypes::M16);
    EXPECT_THAT(EnabledGroups(playerView->_weaponsGroup.Get()), ElementsAre("M16"));
    EXPECT_THAT(EnabledGroups(npcView->_weaponsGroup.Get()), ElementsAre("Pistol1"));

    // Off, on and off again: a handler added twice on activation, or left behind on deactivation,
    // would leave the count at the end above zero.
    playerView->gameObject()->SetActive(false);
    playerView->gameObject()->SetActive(true);
    playerView->gameObject()->SetActive(false);
    GameModel::OnCollectWeapon.Raise(WeaponTypes::Sniper);
    EXPECT_THAT(EnabledGroups(playerView->_weaponsGroup.Get()), ElementsAre("M16")) << "handler removed on deactivation";
    EXPECT_EQ(GameModel::OnCollectWeapon.Count(), 0u) << "one registration per activation";
}

TEST_F(WeaponsView, FiringAnotherWeaponSwitchesTheActiveEffectOffFirst) {
    MakeView({WeaponTypes::Ak47, WeaponTypes::Shotgun});
    Frames(1);
    view->SetWeaponFiring(true, true, WeaponTypes::Ak47);
    EXPECT_TRUE(firing[WeaponTypes::Ak47]->IsFiring());
    view->SetWeaponFiring(true, false, WeaponTypes::Shotgun);
    EXPECT_FALSE(firing[WeaponTypes::Ak47]->IsFiring());
    EXPECT_FALSE(firing[WeaponTypes::Ak47]->_firingEffect->ActiveSelf());
    EXPECT_TRUE(firing[WeaponTypes::Shotgun]->IsFiring());
    EXPECT_TRUE(firing[WeaponTypes::Shotgun]->_firingEffect->ActiveSelf());
    EXPECT_EQ(view->ActiveFiringEffect(), firing[WeaponTypes::Shotgun]);

    // A weapon without an effect shows none, and the last one still goes off.
    view->SetWeaponFiring(true, true, WeaponTypes::Pistol1);
    EXPECT_FALSE(firing[WeaponTypes::Shotgun]->IsFiring());
}

TEST_F(WeaponsView, PausedOrInScreenshotModeRequestsChangeNothing) {
    struct Case {
        const char* what;
        float timeScale;
        bool screenshot;
    } cases[] = {{"paused", 0.f, false}, {"screenshot mode", 1.f, true}};
    // Each case sets just one of the two conditions, so each is shown to block requests without
    // the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeView({WeaponTypes::Ak47, WeaponTypes::Uzi});
        Frames(1);
        view->SetWeaponFiring(true, true, WeaponTypes::Ak47);
        sf::Time::SetTimeScale(c.timeScale);
        GameModel::ScreenshotMode = c.screenshot;
        // Tries both ways of ending the Ak47's fire: a direct stop, and a switch to the Uzi, which
        // would otherwise turn the Ak47 off first.
        view->SetWeaponFiring(false, true, WeaponTypes::Ak47);
        view->SetWeaponFiring(true, true, WeaponTypes::Uzi);
        EXPECT_TRUE(firing[WeaponTypes::Ak47]->IsFiring());
        EXPECT_TRUE(firing[WeaponTypes::Ak47]->_shells->IsEmitting());
        EXPECT_FALSE(firing[WeaponTypes::Uzi]->IsFiring());
        // Both globals go back before the last stop, which would be ignored otherwise, and before
        // the next case builds its view.
        sf::Time::SetTimeScale(1.f);
        GameModel::ScreenshotMode = false;
        view->SetWeaponFiring(false, true, WeaponTypes::Ak47);
        EXPECT_FALSE(firing[WeaponTypes::Ak47]->IsFiring()) << "resumed, the stop goes through";
    }
}

}  // namespace
