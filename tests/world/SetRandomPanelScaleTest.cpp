/*
 * Switches an object on five times and checks that each activation gives it a new random scale
 * within the set range, equal in x and y.
 */
#include "TestEngine.h"

#include "platform/gui/RectTransform.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "world/SetRandomPanelScale.h"

namespace {

class SetRandomPanelScaleTest : public sftest::EngineTest {};

TEST_F(SetRandomPanelScaleTest, EveryActivationDrawsAFreshFlatScale) {
    sf::Random::Seed(7);
    auto* go = sf::SceneManager::CreateGameObject("Splash");
    go->AddComponent<sf::RectTransform>();
    // Inactive before the component is added, so the range is in place before the first activation
    // draws from it.
    go->SetActive(false);
    auto* scale = go->AddComponent<SetRandomPanelScale>();
    scale->_min = 0.8f;
    scale->_max = 1.4f;
    // Outside the range, so the first draw can't match it.
    float last = -1.f;
    for (int i = 0; i < 5; ++i) {
        go->SetActive(true);
        const glm::vec3 s = go->transform().LocalScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.z, 1.f);
        EXPECT_GE(s.x, 0.8f);
        EXPECT_LE(s.x, 1.4f);
        EXPECT_NE(s.x, last);
        last = s.x;
        go->SetActive(false);
    }
}

}  // namespace
