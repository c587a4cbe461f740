// The frame's fixed steps: bounded however fast the game is asked to run.

#include "TestEngine.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

namespace {

class StepCounter : public sf::Component {
    SF_COMPONENT(StepCounter)
public:
    void Reflect(sf::Reflector&) override {}
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};
SF_REGISTER_COMPONENT(StepCounter);

class EngineStep : public sftest::EngineTest {};

// A long frame at a high time scale runs the most fixed steps a frame may take and drops the
// rest, so the next frame does not inherit a debt that grows without end.
TEST_F(EngineStep, AFrameRunsAtMostItsBoundOfFixedSteps) {
    auto* counter = sf::SceneManager::CreateGameObject("Counter")->AddComponent<StepCounter>();
    Frames(1);
    sf::Time::SetTimeScale(1e7f);
    EXPECT_EQ(sf::Time::TimeScale(), sf::Time::MaxTimeScale) << "the time scale keeps to its limit";
    counter->steps = 0;
    engine->Step(0.1f);
    EXPECT_EQ(counter->steps, sf::Engine::MaxFixedStepsPerFrame);
    counter->steps = 0;
    sf::Time::SetTimeScale(1.f);
    engine->Step(0.02f);
    EXPECT_EQ(counter->steps, 1) << "nothing carried over from the long frame";
}

}  // namespace
