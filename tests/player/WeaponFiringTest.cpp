/*
 * Follows one WeaponFiring through bursts, checking its flash, shells and looping sound.
 * SetFiringEnabled switches flash and shell emission at once, whereas the sound fades over the
 * following frames and its loop is never stopped. Repeating a call with the same value does not
 * begin a new burst.
 */
#include "PlayerFixture.h"

namespace {

class WeaponFiringTest : public sftest::PlayerTest {
protected:
    sf::AudioSource* Audio(WeaponFiring* f) { return f->GetComponent<sf::AudioSource>(); }
};

TEST_F(WeaponFiringTest, StartsSwitchedOffAndSilent) {
    auto* holder = sf::SceneManager::CreateGameObject("Gun");
    WeaponFiring* f = MakeFiring(holder, WeaponTypes::Ak47);
    Frames(1);
    EXPECT_FALSE(f->_firingEffect->ActiveSelf());
    EXPECT_FALSE(f->_shells->IsEmitting());
    EXPECT_FALSE(Audio(f)->IsPlaying());
    EXPECT_TRUE(f->_shells->Particles().empty());
}

TEST_F(WeaponFiringTest, EachBurstEjectsAShellAtOnce) {
    auto* holder = sf::SceneManager::CreateGameObject("Gun");
    WeaponFiring* f = MakeFiring(holder, WeaponTypes::Pistol1, "");
    // With the steady emission at zero, the particles counted below can only be the ones ejected
    // at the start of a burst.
    f->_shells->_rate = 0.f;
    Frames(1);
    f->SetFiringEnabled(true);
    f->SetFiringEnabled(true);
    EXPECT_EQ(f->_shells->Particles().size(), 1u) << "one shell per burst, not per call";
    f->SetFiringEnabled(false);
    f->SetFiringEnabled(true);
    EXPECT_EQ(f->_shells->Particles().size(), 2u);
}

TEST_F(WeaponFiringTest, FadeOutTakesAThirdOfASecondAndTheLoopKeepsRunningSilently) {
    auto* holder = sf::SceneManager::CreateGameObject("Gun");
    WeaponFiring* f = MakeFiring(holder, WeaponTypes::Ak47);
    Frames(1);
    f->SetFiringEnabled(true);
    sf::AudioSource* audio = Audio(f);
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_FLOAT_EQ(audio->Volume(), 0.75f);
    EXPECT_TRUE(f->_firingEffect->ActiveSelf());
    EXPECT_TRUE(f->_shells->IsEmitting());
    Frames(30);

    f->SetFiringEnabled(false);
    EXPECT_FALSE(f->_firingEffect->ActiveSelf());
    EXPECT_FALSE(f->_shells->IsEmitting());
    // The volume falls by 2 per second: 0.75 - 0.125 * 2 = 0.5. Silence therefore comes after
    // 0.375 s, which the next two steps bracket, with 0.02 left at 0.365 s and the volume held at
    // 0 by 0.376 s.
    Frames(1, 0.125f);
    EXPECT_NEAR(audio->Volume(), 0.5f, 1e-5f);
    Frames(1, 0.24f);  // 0.365 s: not yet silent
    EXPECT_GT(audio->Volume(), 0.f);
    Frames(1, 0.011f);  // 0.376 s
    EXPECT_EQ(audio->Volume(), 0.f);
    EXPECT_TRUE(audio->IsPlaying()) << "the loop runs on silently";

    // The next burst resumes the same loop at full volume instead of restarting it.
    float at = audio->Time();
    f->SetFiringEnabled(true);
    EXPECT_FLOAT_EQ(audio->Volume(), 0.75f);
    EXPECT_FLOAT_EQ(audio->Time(), at);
    Frames(30);
    EXPECT_FLOAT_EQ(audio->Volume(), 0.75f) << "no fading while firing";
}

TEST_F(WeaponFiringTest, WithoutAudioOnlyFlashAndShellsSwitch) {
    auto* holder = sf::SceneManager::CreateGameObject("Gun");
    WeaponFiring* f = MakeFiring(holder, WeaponTypes::Sniper, "");
    Frames(1);
    f->SetFiringEnabled(true);
    EXPECT_TRUE(f->_firingEffect->ActiveSelf());
    f->SetFiringEnabled(false);
    // Runs a few updates after the stop, where the fade would normally take place, to show that
    // they cope without a sound.
    Frames(3);
    EXPECT_FALSE(f->_firingEffect->ActiveSelf());
}

}  // namespace
