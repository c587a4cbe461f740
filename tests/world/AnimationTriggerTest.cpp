/*
 * Drops balls through a trigger zone and checks that the first arrival switches on an animator
 * elsewhere in the scene. The trigger holds the animator disabled until then and removes itself
 * afterwards, so a later ball has no effect.
 */
#include "TestEngine.h"

#include "platform/anim/Animator.h"
#include "platform/content/ContentLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneManager.h"
#include "world/AnimationTrigger.h"

namespace {

class AnimationTriggerTest : public sftest::EngineTest {
protected:
    sf::Rigidbody* Ball(glm::vec3 at) {
        auto* go = sf::SceneManager::CreateGameObject("Ball");
        go->transform().SetPosition(at);
        go->AddComponent<sf::SphereCollider>();
        return go->AddComponent<sf::Rigidbody>();
    }
};

TEST_F(AnimationTriggerTest, TheFirstBodyInStartsTheAnimationOnce) {
    auto node = sf::json::parse(R"({"name": "Gate", "components": [{"type": "Animator", "_controller": "Test/Bubble"}]})");
    auto* gate = sf::SceneManager::Place(sf::ContentLoader::BuildNode(node, "gate.json"));
    auto* animator = gate->GetComponent<sf::Animator>();
    auto* zone = sf::SceneManager::CreateGameObject("Zone");
    zone->transform().SetPosition({0, -3, 0});
    auto* box = zone->AddComponent<sf::BoxCollider>();
    box->SetSize({6, 1, 6});
    box->SetTrigger(true);
    auto* trigger = zone->AddComponent<AnimationTrigger>();
    trigger->_animator = animator;
    // The Ref turns false once the component is destroyed, where the raw pointer would dangle.
    sf::Ref<AnimationTrigger> triggerRef(trigger);

    Frames(10);
    EXPECT_FALSE(animator->Enabled()) << "held until something walks in";
    // Two balls fall side by side and enter in the same step.
    Ball({-1, 0, 0});
    Ball({1, 0, 0});
    // Stops in the frame the trigger disappears, or after 120 frames (2 s) if it never does.
    for (int i = 0; i < 120 && triggerRef; ++i) Frames(1);
    EXPECT_TRUE(animator->Enabled());
    EXPECT_FALSE(triggerRef) << "gone after its first entry";
    // Switched off by hand, so that a second start by the third ball would show up as enabled
    // again.
    animator->SetEnabled(false);
    Ball({0, 0, 0});
    Frames(120);
    EXPECT_FALSE(animator->Enabled());
}

}  // namespace
