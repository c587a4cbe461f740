/*
 * Steps a small scene frame by frame and checks which state an animator is in, how far through it
 * is, and what it writes to the transform. Scene tests start with Make, which builds the object
 * from JSON, then mix calls on the animator with Frames(n) at 1/60 s a frame. Triggers are only
 * stored when set; running a frame is what lets a transition use them. The last test needs no
 * scene and checks the errors from parsing bad controllers.
 */
#include "TestEngine.h"

#include "platform/anim/Animator.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>

namespace {

// Test/Bubble: Idle (1 s loop) --"Pop"--> Pop (0.5 s, once) --exit time 1--> Idle; "Reset" from any state.
class AnimatorTest : public sftest::EngineTest {
protected:
    // Leaves the placed object in go, so that a test can read the transform the clips move, and
    // returns the animator on it.
    sf::Animator* Make() {
        auto node = sf::json::parse(R"({"name": "Bubble", "components": [
            {"type": "Animator", "_controller": "Test/Bubble"}]})");
        go = sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "bubble.json"));
        return go->GetComponent<sf::Animator>();
    }
    sf::GameObject* go = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesToItsStateAndExitTimeReturns) {
    auto* a = Make();
    EXPECT_EQ(a->CurrentState(), "Idle");
    Frames(30);
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(go->transform().LocalPosition().y, 0.5f, 1e-4f);

    a->SetTrigger("Pop");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Pop");
    EXPECT_FALSE(a->IsTriggerSet("Pop"));  // used up
    // The frame that took the transition added no time to Pop: 15 more frames are 0.25 s, exactly
    // half of its 0.5 s.
    Frames(15);
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(go->transform().LocalScale().x, 1.5f, 1e-4f);
    Frames(15);  // normalised time reaches 1
    EXPECT_EQ(a->CurrentState(), "Idle");
    EXPECT_EQ(a->NormalizedTime(), 0.f);
}

TEST_F(AnimatorTest, PlayEntersAStateAtANormalisedTime) {
    auto* a = Make();
    ASSERT_TRUE(a->Play("Pop", 0, 0.5f));
    EXPECT_EQ(a->CurrentState(0), "Pop");
    EXPECT_NEAR(a->NormalizedTime(0), 0.5f, 1e-5f);
    // 6 frames are 0.1 s, a fifth of Pop's 0.5 s, so 0.5 becomes 0.7.
    Frames(6);
    EXPECT_NEAR(a->NormalizedTime(0), 0.7f, 1e-4f);

    ASSERT_TRUE(a->Play("Idle", -1, 2.25f));  // loops count in the whole part
    EXPECT_NEAR(a->NormalizedTime(), 2.25f, 1e-5f);
    Frames(1);
    // Only the fraction picks the pose: 2.25 is posed as 0.25, and one frame adds 1/60 of the 1 s
    // loop.
    EXPECT_NEAR(go->transform().LocalPosition().y, 0.25f + 1 / 60.f, 1e-4f);

    sf::LogCapture log;
    // A refused Play returns false and leaves the current state running, for a bad layer as for an
    // unknown name.
    EXPECT_FALSE(a->Play("Pop", 3));
    EXPECT_FALSE(a->Play("Swim"));
    EXPECT_TRUE(log.Contains("no state \"Swim\""));
    EXPECT_EQ(a->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionUsesThem) {
    auto* a = Make();
    a->Play("Pop");
    a->SetTrigger("Pop");  // Pop has no "Pop" transition: it waits
    Frames(10);
    EXPECT_EQ(a->CurrentState(), "Pop");
    EXPECT_TRUE(a->IsTriggerSet("Pop"));
    // 31 frames in all: the 30th ends Pop and returns to Idle, the 31st uses the trigger.
    Frames(21);  // back in Idle, where the waiting trigger fires at once
    EXPECT_EQ(a->CurrentState(), "Pop");
    EXPECT_FALSE(a->IsTriggerSet("Pop"));

    a->SetTrigger("Reset");  // from any state
    // No frame runs between the set and the reset, so the trigger is withdrawn before a transition
    // can see it.
    a->ResetTrigger("Reset");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Pop");
    a->SetTrigger("Reset");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Idle");

    sf::LogCapture log;
    a->SetTrigger("Explode");
    EXPECT_TRUE(log.Contains("no trigger \"Explode\""));
    EXPECT_FALSE(a->IsTriggerSet("Explode"));
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
    auto* a = Make();
    Frames(12);
    // The 30 disabled frames add nothing: 12 frames give 0.2, and 12 more after enabling give 0.4.
    a->SetEnabled(false);
    Frames(30);
    EXPECT_NEAR(a->NormalizedTime(), 0.2f, 1e-4f);
    a->SetEnabled(true);
    Frames(12);
    EXPECT_NEAR(a->NormalizedTime(), 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, BadControllersNameTheFileAndPointer) {
    // A state without a name goes by the last part of its clip, so "Test/Idle" is "Idle" and using
    // it twice makes a duplicate.
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"layers": []})", "at /layers: expected a non-empty array"},
        {R"({"layers": [{"states": [{"clip": "Test/Gone"}]}]})", "at /layers/0/states/0/clip: animation clip \"Test/Gone\" not found"},
        {R"({"layers": [{"default": "Run", "states": [{"clip": "Test/Idle"}]}]})", "at /layers/0/default: no state"},
        {R"({"layers": [{"states": [{"clip": "Test/Idle"}, {"clip": "Test/Idle"}]}]})", "at /layers/0/states/1: a second state"},
        {R"({"layers": [{"states": [{"clip": "Test/Idle"}], "transitions": [{"from": "Idle", "to": "Jump", "trigger": "J"}]}]})", "at /layers/0/transitions/0/to:"},
        {R"({"layers": [{"states": [{"clip": "Test/Idle"}], "transitions": [{"from": "Idle", "to": "Idle"}]}]})", "at /layers/0/transitions/0: a transition needs"},
        {R"({"layers": [{"states": [{"clip": "Test/Idle"}], "transitions": [{"from": "*", "to": "Idle", "exitTime": 1}]}]})", "at /layers/0/transitions/0: a transition from \"*\" needs a trigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            sf::AnimatorController::FromJson(sf::json::parse(c.json), "C.json");
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "expected a content error";
        } catch (const sf::ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string("C.json ") + c.says));
        }
    }
}

}  // namespace
