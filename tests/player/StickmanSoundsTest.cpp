/*
 * Plays hurt and weapon sounds through StickmanSounds and checks what is heard and what is left in
 * the scene. Hurt sounds share the one audio source handed to the component, and a call made while
 * that source is playing is dropped. A single-shot weapon instead gets a new object at the
 * stickman's position, which destroys itself when its sound is over. Time moves only through
 * Frames, at a sixtieth of a second per frame here.
 */
#include "PlayerFixture.h"

#include "player/StickmanSounds.h"
#include "world/DestroySoundOnFinish.h"

#include <algorithm>

namespace {

class StickmanSoundsTest : public sftest::PlayerTest {};

TEST_F(StickmanSoundsTest, HurtSoundsNeverOverlap) {
    auto* go = sf::SceneManager::CreateGameObject("Stickman");
    auto* source = go->AddComponent<sf::AudioSource>();
    source->_playOnAwake = false;
    auto* sounds = go->AddComponent<StickmanSounds>();
    sounds->_getDamageAudioSource = source;
    sounds->_getDamageClips = {{"Test/Beep"}};  // half a second
    Frames(1);
    sounds->PlayGetDamage();
    EXPECT_TRUE(source->IsPlaying());
    Frames(12);  // 0.2 s later
    // Had this call restarted or queued the clip, it would still be sounding at 0.53 s, since 0.2
    // + 0.5 = 0.7 s.
    sounds->PlayGetDamage();
    Frames(20);  // 0.53 s after the first: a second sound would still be playing
    EXPECT_FALSE(source->IsPlaying());
    sounds->PlayGetDamage();
    EXPECT_TRUE(source->IsPlaying()) << "once quiet, the next hurt sound plays";
}

TEST_F(StickmanSoundsTest, HurtSoundWithoutSourceOrClipsIsSkipped) {
    auto* go = sf::SceneManager::CreateGameObject("Stickman");
    auto* sounds = go->AddComponent<StickmanSounds>();
    sounds->_getDamageClips = {{"Test/Beep"}};
    // Clips but no source: the call only has to return without crashing. The second half swaps
    // this round, with a source but no clips.
    sounds->PlayGetDamage();
    sounds->_getDamageAudioSource = go->AddComponent<sf::AudioSource>();
    sounds->_getDamageAudioSource->_playOnAwake = false;
    sounds->_getDamageClips.clear();
    sounds->PlayGetDamage();
    EXPECT_FALSE(sounds->_getDamageAudioSource->IsPlaying());
}

TEST_F(StickmanSoundsTest, OnlySingleShotWeaponsCreateAShotSoundThatRemovesItself) {
    UseShippedAssets();
    struct Case {
        WeaponTypes weapon;
        const char* created;  // null: nothing
    } cases[] = {
        {WeaponTypes::Pistol1, "Pistol"}, {WeaponTypes::Pistol2, "Pistol"}, {WeaponTypes::Shotgun, "Shotgun"},
        {WeaponTypes::Ak47, nullptr},     {WeaponTypes::Sniper, nullptr},   {WeaponTypes::None, nullptr},
    };
    auto* go = sf::SceneManager::CreateGameObject("Stickman");
    go->transform().SetPosition({3, 0, 4});
    auto* sounds = go->AddComponent<StickmanSounds>();
    for (const Case& c : cases) {
        SCOPED_TRACE(sf::EnumToString(c.weapon));
        sounds->PlaySound(c.weapon);
        auto made = sf::FindObjectsOfType<DestroySoundOnFinish>();
        if (!c.created) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        ASSERT_EQ(made.size(), 1u);
        // A Ref turns false once its object is destroyed, so it can be tested after the wait, when
        // a raw pointer would dangle.
        sf::Ref<sf::GameObject> shot(made[0]->gameObject());
        EXPECT_EQ(shot->Name(), c.created);
        EXPECT_EQ(shot->transform().Position(), glm::vec3(3, 0, 4));
        auto* shotAudio = shot->GetComponent<sf::AudioSource>();
        ASSERT_TRUE(shotAudio && shotAudio->Clip());
        sf::AudioSource* watched = made[0]->_audio.Get();
        ASSERT_TRUE(watched && watched->Clip());
        Frames(1);
        EXPECT_TRUE(shotAudio->IsPlaying());
        // Waits for the longer of the two clips, as the watched source need not be the shot's own.
        // A 0.5 s clip gives 30 + 3 frames; the extra ones cover the truncation and the removal.
        Frames(int(std::max(shotAudio->Clip()->Length(), watched->Clip()->Length()) * 60) + 3);
        EXPECT_FALSE(shot) << "the sound object removes itself when its sound ends";
    }
}

}  // namespace
