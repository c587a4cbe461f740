// Systems found by type: each answer is the first system in Order that is of the type asked,
// whatever was asked before, and it follows the systems an Engine has as they are added and
// removed.

#include "TestEngine.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/EngineSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

// Test systems no Engine makes of itself; a Tracker is also a Probe.
class Probe : public sf::EngineSystem {
public:
    explicit Probe(int order = 0) : _order(order) {}
    int Order() const override { return _order; }

private:
    int _order;
};
class Tracker : public Probe {
public:
    using Probe::Probe;
};
class Unused : public sf::EngineSystem {};

// What GetSystem answers must be: a walk of the systems in order.
template <class T> T* Walk(const sf::Engine& e) {
    for (auto& s : e.Systems())
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

using EngineSystems = sftest::EngineTest;

TEST_F(EngineSystems, TheEngineSystemsAreFoundAsAWalkFindsThem) {
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(engine->GetSystem<sf::PhysicsSystem>(), nullptr);
        EXPECT_EQ(engine->GetSystem<sf::PhysicsSystem>(), Walk<sf::PhysicsSystem>(*engine));
        EXPECT_EQ(engine->GetSystem<sf::AudioSystem>(), Walk<sf::AudioSystem>(*engine));
        EXPECT_EQ(engine->GetSystem<sf::AnimationSystem>(), sf::AnimationSystem::Current());
        EXPECT_EQ(engine->GetSystem<sf::EngineSystem>(), engine->Systems().front().get()) << "a base: the first";
        EXPECT_EQ(engine->GetSystem<Unused>(), nullptr);
    }
}

TEST_F(EngineSystems, AnswersFollowSystemsAddedAndRemoved) {
    // Asked before there is one, so that the "none" is remembered first.
    EXPECT_EQ(engine->GetSystem<Probe>(), nullptr);
    EXPECT_EQ(engine->GetSystem<Tracker>(), nullptr);
    auto* late = static_cast<Tracker*>(engine->AddSystem(std::make_unique<Tracker>(1000)));
    EXPECT_EQ(engine->GetSystem<Tracker>(), late);
    EXPECT_EQ(engine->GetSystem<Probe>(), late) << "a derived system is found by its base";
    EXPECT_EQ(engine->Systems().back().get(), late) << "placed by its Order";

    auto* early = static_cast<Probe*>(engine->AddSystem(std::make_unique<Probe>(-1000)));
    EXPECT_EQ(engine->Systems().front().get(), early);
    EXPECT_EQ(engine->GetSystem<Probe>(), early) << "the first in Order wins";
    EXPECT_EQ(engine->GetSystem<Tracker>(), late);

    std::unique_ptr<sf::EngineSystem> out = engine->RemoveSystem(early);
    EXPECT_EQ(out.get(), early);
    EXPECT_EQ(engine->GetSystem<Probe>(), late);
    EXPECT_EQ(engine->RemoveSystem(early), nullptr) << "not one of its systems any more";
    engine->RemoveSystem(late);
    EXPECT_EQ(engine->GetSystem<Probe>(), nullptr);
    EXPECT_EQ(engine->GetSystem<Tracker>(), nullptr);
    EXPECT_EQ(engine->GetSystem<sf::PhysicsSystem>(), Walk<sf::PhysicsSystem>(*engine));
    Frames(2);  // the frame runs with what is left
}

// Answers belong to one Engine: the next one starts with its own systems and asks afresh.
TEST_F(EngineSystems, ANewEngineDoesNotSeeTheLastOnesSystems) {
    engine->AddSystem(std::make_unique<Probe>());
    ASSERT_NE(engine->GetSystem<Probe>(), nullptr);
    engine.reset();
    engine = std::make_unique<sf::Engine>();
    EXPECT_EQ(engine->GetSystem<Probe>(), nullptr);
    EXPECT_EQ(engine->GetSystem<sf::PhysicsSystem>(), Walk<sf::PhysicsSystem>(*engine));
}

}  // namespace
