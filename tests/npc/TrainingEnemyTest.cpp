// The practice target of the shipped template: asleep it cannot be hit; anything entering its
// wake-up volume wakes it (and the volume goes); woken it survives exactly 0.2 of damage and
// falls to more, staying in its death pose, unhittable, and never listed among the NPCs.

#include "core/CoreFixture.h"

#include "npc/TrainingEnemy.h"
#include "player/HitTarget.h"
#include "platform/content/Assets.h"
#include "platform/physics/CharacterMover.h"
#include "platform/scene/SceneManager.h"

namespace {

class TrainingTargetTest : public sftest::CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        sf::Assets::SetRoot(STICKFRONT_SOURCE_ASSETS);
        GameModel::StartGame();
        target = sf::SceneManager::Instantiate("Level/TrainingTarget", {0, 0, 10});
        ASSERT_NE(target, nullptr);
        Frames(2);
    }
    /// What the player's line of fire from the origin toward +z meets.
    HitTarget* InSights() const { return HitTarget::InLineOfFire({0, 0, 0}, {0, 0, 1}, -9, 7, 400.f); }
    void Wake() {
        auto* walker = sf::SceneManager::CreateGameObject("Walker");
        walker->AddComponent<sf::CharacterMover>();
        walker->transform().SetPosition(target->transform().Find("WakeUp")->Position());
        Frames(3);
        // Out of the line of fire again.
        walker->transform().SetPosition({30, 0, 0});
        Frames(1);
    }
    TrainingEnemy* Component() const { return target->GetComponent<TrainingEnemy>(); }
    sf::GameObject* target = nullptr;
};

TEST_F(TrainingTargetTest, AsleepItCannotBeHitAndAnyColliderWakesIt) {
    EXPECT_FALSE(Component()->Enabled());
    EXPECT_EQ(InSights(), nullptr);
    Wake();
    EXPECT_EQ(target->transform().Find("WakeUp"), nullptr) << "the volume fires once and goes";
    EXPECT_TRUE(Component()->Enabled());
    EXPECT_EQ(target->GetComponent<sf::Animator>()->CurrentState(), "Start");
    EXPECT_EQ(InSights(), Component());
    EXPECT_TRUE(GameModel::EnemiesList.empty()) << "not an NPC";
}

TEST_F(TrainingTargetTest, ExactlyItsHealthLeavesItStandingAndMoreKnocksItOverForGood) {
    Wake();
    TrainingEnemy* t = Component();
    t->GetDamage(0.1f, true);
    t->GetDamage(0.1f, true);
    Frames(1);
    ASSERT_EQ(Component(), t) << "0.2 in total is not below zero";
    t->GetDamage(0.01f, true);
    t->GetDamage(0.5f, true);  // a second hit in the frame of death
    Frames(1);
    EXPECT_EQ(Component(), nullptr);
    EXPECT_EQ(target->GetComponent<sf::Animator>()->CurrentState(), "Death");
    EXPECT_EQ(InSights(), nullptr) << "a fallen target is scenery";
    EXPECT_EQ(GameModel::Kills, 0) << "no kill is counted";
    Frames(60);
    EXPECT_EQ(target->GetComponent<sf::Animator>()->CurrentState(), "Death") << "it stays down";
}

}  // namespace
