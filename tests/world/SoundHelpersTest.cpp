/*
 * Steps two sound components through a half-second clip, checking that one destroys its object
 * after playback and the other keeps starting new clips.
 */
#include "TestEngine.h"

#include "platform/scene/SceneManager.h"
#include "world/DestroySoundOnFinish.h"
#include "world/ZombieIdleSounds.h"

namespace {

class SoundHelpers : public sftest::EngineTest {};

TEST_F(SoundHelpers, AOneShotSoundRemovesItselfWhenItEnds) {
    auto* go = sf::SceneManager::CreateGameObject("Shot");
    auto* src = go->AddComponent<sf::AudioSource>();
    ASSERT_TRUE(src->SetClip("Test/Beep"));  // half a second
    src->Play();
    go->AddComponent<DestroySoundOnFinish>()->_audio = src;
    // Tests false once the object is destroyed, when the raw pointer could no longer be used.
    sf::Ref<sf::GameObject> ref(go);
    // 25 frames are about 0.42 s, still inside the clip; ten more reach 0.58 s, past its end.
    Frames(25);
    EXPECT_TRUE(ref);
    Frames(10);
    EXPECT_FALSE(ref);
}

TEST_F(SoundHelpers, GroansFollowOneAnotherWithoutPause) {
    auto* go = sf::SceneManager::CreateGameObject("Zombie");
    auto* src = go->AddComponent<sf::AudioSource>();
    auto* groans = go->AddComponent<ZombieIdleSounds>();
    groans->_audioSource = src;
    groans->_clips = {{"Test/Beep"}};
    int quietFrames = 0;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        if (!src->IsPlaying()) ++quietFrames;
    }
    // Eight half-second groans in four seconds, each followed at most by the frame that notices
    // the source is quiet.
    EXPECT_LE(quietFrames, 8) << "a new groan starts the frame after the last ends";
    // Without a lower bound, a source that never fell quiet between groans would pass too.
    EXPECT_GE(quietFrames, 6);
    EXPECT_EQ(src->Clip(), sf::AudioClip::Load("Test/Beep").get());
}

}  // namespace
