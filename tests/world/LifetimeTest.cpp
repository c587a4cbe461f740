/*
 * Checks when objects leave the scene or switch themselves off: after a time, out of the player's
 * view, at the end of an animation, or not at all across a scene load. Each test builds bare
 * objects, adds one of the lifetime components and counts frames of 1/60 s. Destroyed objects are
 * watched through Ref, which turns false once they are gone.
 */
#include "TestEngine.h"

#include "core/GameModel.h"
#include "platform/scene/SceneManager.h"
#include "world/AutoDestruct.h"
#include "world/DeactivateAfterTime.h"
#include "world/DestroyAfterTime.h"
#include "world/DestroyAfterTimePlayerNotLooking.h"
#include "world/DestroyOnAnimationFinished.h"
#include "world/PersistAcrossScenes.h"

namespace {

// An empty component that stands in as the player, since the model refers to the player by
// component.
class Marker : public sf::Component {
    SF_COMPONENT(Marker)
};
SF_REGISTER_COMPONENT(Marker);

class Lifetime : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameModel::ResetStaticState();
        sf::SceneManager::LoadSceneNow("Empty");
    }
    void TearDown() override {
        // The model's static references are dropped while the engine that owns their objects is
        // still up.
        GameModel::ResetStaticState();
        EngineTest::TearDown();
    }
    // Frames until the object is gone (or the limit).
    int FramesUntilGone(sf::GameObject* go, int limit) {
        sf::Ref<sf::GameObject> ref(go);
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            // Counts from 1: an object that disappears during the first frame gives 1, and one
            // that outlasts the limit gives -1.
            if (!ref) return i;
        }
        return -1;
    }
};

TEST_F(Lifetime, TimersRemoveTheirObjectInTheFirstFrameAfterTheLimit) {
    auto* a = sf::SceneManager::CreateGameObject("A");
    a->AddComponent<DestroyAfterTime>();
    auto* b = sf::SceneManager::CreateGameObject("B");
    b->AddComponent<AutoDestruct>();
    sf::Ref<sf::GameObject> aRef(a);
    // A little over the limit at 60 frames per second; the summed frame times may pass the
    // limit one frame early through rounding, never later.
    int b1 = FramesUntilGone(b, 200);
    EXPECT_TRUE(b1 == 60 || b1 == 61) << b1;
    // Both objects age together, so the frames already spent waiting for the first are added: 60 +
    // 240 = 300, or 5 s.
    int a1 = b1 + FramesUntilGone(a, 400);
    EXPECT_TRUE(a1 == 300 || a1 == 301) << a1;
}

TEST_F(Lifetime, CorpsesGoOnlyWhereThePlayerIsNotLooking) {
    auto* player = sf::SceneManager::CreateGameObject("Player");
    auto* front = sf::SceneManager::CreateGameObject("Front");
    GameModel::Player = player->AddComponent<Marker>();
    GameModel::FrontPoint = front;
    auto* corpse = sf::SceneManager::CreateGameObject("Corpse");
    corpse->transform().SetPosition({30, 0, 0});
    auto* timer = corpse->AddComponent<DestroyAfterTimePlayerNotLooking>();
    timer->TimerMax = 0.5f;
    sf::Ref<sf::GameObject> ref(corpse);

    // Two seconds, well past the 0.5 s timer, so from here on distance alone keeps the corpse.
    Frames(120);
    EXPECT_TRUE(ref) << "30 m from the player: kept";
    player->transform().SetPosition({-11, 0, 0});  // 41 m away, but the front point is at 30 m
    Frames(5);
    EXPECT_TRUE(ref);
    front->transform().SetPosition({-31, 0, 0});  // 61 m
    // Now the player is 41 m away and the front point 61 m. Both have to be far enough, and as the
    // timer has long expired, one frame is sufficient.
    Frames(1);
    EXPECT_FALSE(ref);

    auto* other = sf::SceneManager::CreateGameObject("Other");
    other->AddComponent<DestroyAfterTimePlayerNotLooking>()->TimerMax = 0.1f;
    sf::SceneManager::Destroy(player);  // no player after death: expired corpses go at once
    // Six frames make 0.1 s, which is not yet over the limit; the seventh is.
    EXPECT_EQ(FramesUntilGone(other, 60), 7);
}

TEST_F(Lifetime, AFlashIsShownForItsTimeAfterEveryActivation) {
    auto* flash = sf::SceneManager::CreateGameObject("Flash");
    flash->AddComponent<DeactivateAfterTime>();
    // The second round fails if the timer is not restarted on activation, because the old time
    // would switch the flash off too early.
    for (int round = 0; round < 2; ++round) {
        flash->SetActive(true);
        Frames(6);  // 0.1 s: not yet above the limit
        EXPECT_TRUE(flash->ActiveSelf()) << round;
        Frames(1);
        EXPECT_FALSE(flash->ActiveSelf()) << round;
    }
}

TEST_F(Lifetime, AnimationEndRemovesTheParentAndKeptObjectsSurviveLoads) {
    auto* parent = sf::SceneManager::CreateGameObject("Effect");
    auto* child = sf::SceneManager::CreateGameObject("Animated", &parent->transform());
    auto* finished = child->AddComponent<DestroyOnAnimationFinished>();
    auto* lonely = sf::SceneManager::CreateGameObject("Lonely")->AddComponent<DestroyOnAnimationFinished>();
    sf::Ref<sf::GameObject> parentRef(parent), lonelyRef(lonely->gameObject());
    // Called by name here and directly below, so the method must also be reachable through its
    // registered name.
    EXPECT_TRUE(finished->CallMethod("OnFinished"));
    lonely->OnFinished();
    auto* music = sf::SceneManager::CreateGameObject("Music");
    music->AddComponent<PersistAcrossScenes>();
    sf::Ref<sf::GameObject> musicRef(music);
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(lonelyRef) << "without a parent nothing happens";
    sf::SceneManager::LoadScene("Empty");
    // The same scene is loaded again: the ordinary object goes with the old one, the persistent
    // object stays.
    Frames(1);
    EXPECT_TRUE(musicRef);
    EXPECT_FALSE(lonelyRef);
}

}  // namespace
