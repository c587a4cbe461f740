/*
 * Raises one global event and compares the order of the calls, which handlers append to a global
 * log. Both outlive a test, so the fixture empties them after the engine is set up.
 */
#include "TestEngine.h"

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;
sf::Event<int> g_event;

class Listener : public sf::Component {
    SF_COMPONENT(Listener)
public:
    std::string id;
    void OnValue(int v) { g_log.push_back(id + ":" + std::to_string(v)); }
    // Changes the event's handlers from inside a raise.
    void OnceThenSwap(int v) {
        g_log.push_back(id + ".once:" + std::to_string(v));
        g_event.Remove(this, &Listener::OnceThenSwap);
        g_event.Add(this, &Listener::OnValue);
    }
};
SF_REGISTER_COMPONENT(Listener);

void FreeHandler(int v) { g_log.push_back("free:" + std::to_string(v)); }

class EventTest : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        g_event.Clear();
    }
    Listener* Make(const std::string& id) {
        auto* l = sf::SceneManager::CreateGameObject(id)->AddComponent<Listener>();
        l->id = id;
        return l;
    }
};

TEST_F(EventTest, HandlerThatRemovesItselfAndAddsAnotherChangesOnlyTheNextRaise) {
    auto* a = Make("a");
    g_event.Add(a, &Listener::OnceThenSwap);
    g_event.Add(&FreeHandler);
    g_event.Raise(1);
    // The raise in progress keeps its snapshot: the new handler is not called for 1.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.once:1", "free:1"}));
    g_log.clear();
    g_event.Raise(2);
    // The swapped-in handler went to the end of the list, so the free function now comes first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"free:2", "a:2"}));
}

TEST_F(EventTest, RemoveTakesOneRegistrationOfThePair) {
    auto* a = Make("a");
    auto* b = Make("b");
    g_event.Add(a, &Listener::OnValue);
    // The same pair may be added twice and would then be called twice; the single Remove below
    // leaves one call of a.
    g_event.Add(a, &Listener::OnValue);
    g_event.Add(b, &Listener::OnValue);
    g_event.Remove(a, &Listener::OnValue);
    g_event.Raise(7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:7", "b:7"}));
    g_event.Remove(&FreeHandler);  // not registered: nothing happens
    EXPECT_EQ(g_event.Count(), 2u);
}

TEST_F(EventTest, DestroyedOwnersAreSkipped) {
    auto* a = Make("a");
    auto* b = Make("b");
    g_event.Add(a, &Listener::OnValue);
    g_event.Add(b, &Listener::OnValue);
    sf::SceneManager::Destroy(a->gameObject());
    // Destroy takes effect with the frame, so the raise comes after it. Nothing removed a's
    // handler by hand, yet it is neither called nor counted.
    Frames(1);
    g_event.Raise(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b:3"}));
    EXPECT_EQ(g_event.Count(), 1u);
}

}  // namespace
