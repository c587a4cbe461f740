#include "PhysicsScene.h"
#include "TestEngine.h"

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace {

using sftest::MakeBox;

std::vector<std::string> g_events;

// Writes "<object>.<Enter|Stay|Exit>:<other object>" for every notification it hears.
class TriggerLog : public sf::Component {
    SF_COMPONENT(TriggerLog)
public:
    bool destroySelfOnEnter = false;
    void OnTriggerEnter(sf::Collider& other) override {
        Add("Enter", other);
        if (destroySelfOnEnter) sf::SceneManager::Destroy(gameObject());
    }
    void OnTriggerStay(sf::Collider& other) override { Add("Stay", other); }
    void OnTriggerExit(sf::Collider& other) override { Add("Exit", other); }

private:
    void Add(const char* what, sf::Collider& other) {
        g_events.push_back(gameObject()->Name() + "." + what + ":" + other.gameObject()->Name());
    }
};
SF_REGISTER_COMPONENT(TriggerLog);

// A handler the class inherits from its base, and one for a single event: both are heard as
// any other (physics tells only components that have a trigger handler somewhere).
class InheritedLog : public TriggerLog {
    SF_COMPONENT(InheritedLog)
};
SF_REGISTER_COMPONENT(InheritedLog);

class ExitOnlyLog : public sf::Component {
    SF_COMPONENT(ExitOnlyLog)
public:
    void OnTriggerExit(sf::Collider& other) override {
        g_events.push_back(gameObject()->Name() + ".ExitOnly:" + other.gameObject()->Name());
    }
};
SF_REGISTER_COMPONENT(ExitOnlyLog);

int Count(const std::string& e) { return int(std::count(g_events.begin(), g_events.end(), e)); }

class Trigger : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
        zone = MakeBox("Zone", {0, 1, 10}, {4, 2, 4}, 0, true);
        zone->gameObject()->AddComponent<TriggerLog>();
    }
    // One fixed step per frame.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(0.02f);
    }
    sf::BoxCollider* zone = nullptr;
};

TEST_F(Trigger, MoverEntersStaysAndExits) {
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* go = sf::SceneManager::CreateGameObject("Player");
    go->AddComponent<TriggerLog>();
    auto* mover = go->AddComponent<sf::CharacterMover>();
    mover->SetCenter({0, 1, 0});
    Step(3);
    EXPECT_TRUE(g_events.empty());

    mover->Move({0, 0, 10});  // into the zone
    Step(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Zone.Enter:Player", "Player.Enter:Zone"}));
    g_events.clear();
    Step(4);
    EXPECT_EQ(Count("Zone.Stay:Player"), 4);
    EXPECT_EQ(Count("Player.Stay:Zone"), 4);
    EXPECT_EQ(Count("Zone.Enter:Player"), 0);

    g_events.clear();
    mover->Move({0, 0, 10});  // out the far side
    Step(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Zone.Exit:Player", "Player.Exit:Zone"}));
}

TEST_F(Trigger, RigidBodyFallingThroughNotifiesAndSleepingBodyStays) {
    MakeBox("Floor", {0, -0.5f, 10}, {40, 1, 40});
    auto* go = sf::SceneManager::CreateGameObject("Ball");
    go->transform().SetPosition({0, 4, 10});
    go->AddComponent<sf::SphereCollider>()->SetRadius(0.25f);
    go->AddComponent<sf::Rigidbody>();
    Step(60);  // falls into the zone and comes to rest on the floor inside it
    EXPECT_EQ(Count("Zone.Enter:Ball"), 1);
    g_events.clear();
    Step(150);  // long enough for Bullet to put the ball to sleep
    EXPECT_EQ(Count("Zone.Stay:Ball"), 150);
    EXPECT_EQ(Count("Zone.Exit:Ball"), 0);
}

TEST_F(Trigger, BodyWhoseShapeIsOnAChildHearsItToo) {
    auto* root = sf::SceneManager::CreateGameObject("Ball");
    root->transform().SetPosition({0, 1, 10});
    root->AddComponent<TriggerLog>();
    auto* rb = root->AddComponent<sf::Rigidbody>();
    rb->SetUseGravity(false);
    auto* model = sf::SceneManager::CreateGameObject("Model", &root->transform());
    model->AddComponent<sf::SphereCollider>()->SetRadius(0.3f);
    Step(1);
    // The zone names the collider it met; the body's root hears about the zone.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Zone.Enter:Model", "Ball.Enter:Zone"}));
}

TEST_F(Trigger, SceneryIsNeverNoticed) {
    // A solid box inside the zone, with no body: scenery never counts as entering.
    MakeBox("Crate", {0, 1, 10}, {1, 1, 1});
    // Nor when the trigger moves: a mover's sensor passing through the crate and the zone.
    auto* go = sf::SceneManager::CreateGameObject("Sensor");
    go->transform().SetPosition({0, 1, 10});
    go->AddComponent<TriggerLog>();
    auto* sensor = go->AddComponent<sf::SphereCollider>();
    sensor->SetTrigger(true);
    go->AddComponent<sf::CharacterMover>()->SetCenter({0, 5, 0});  // its capsule far above
    Step(5);
    // The two triggers meet (one moves), the crate is left out.
    EXPECT_EQ(Count("Sensor.Enter:Zone"), 1);
    EXPECT_EQ(Count("Sensor.Enter:Crate"), 0);
    EXPECT_EQ(Count("Zone.Enter:Crate"), 0);
}

// A body that goes while inside leaves without an exit, to either side; the zone goes on
// noticing others.
TEST_F(Trigger, BodyThatGoesWhileInsideSendsNoExit) {
    struct Case {
        const char* how;
        void (*leave)(sf::GameObject*);
    } cases[] = {
        {"destroyed", [](sf::GameObject* g) { sf::SceneManager::Destroy(g); }},
        {"deactivated", [](sf::GameObject* g) { g->SetActive(false); }},
        {"mover disabled", [](sf::GameObject* g) { g->GetComponent<sf::CharacterMover>()->SetEnabled(false); }},
    };
    for (auto& c : cases) {
        g_events.clear();
        auto* go = sf::SceneManager::CreateGameObject("Player");
        go->transform().SetPosition({0, 0, 10});
        go->AddComponent<TriggerLog>();
        go->AddComponent<sf::CharacterMover>()->SetCenter({0, 1, 0});
        Step(2);
        ASSERT_EQ(Count("Zone.Enter:Player"), 1) << c.how;
        sf::Ref<sf::GameObject> player = go;
        c.leave(go);
        g_events.clear();
        Step(3);
        EXPECT_TRUE(g_events.empty()) << c.how << ": " << (g_events.empty() ? "" : g_events[0]);
        if (sf::Ref<sf::GameObject> still = player) sf::SceneManager::Destroy(still.Get());
        Step(1);
    }
}

TEST_F(Trigger, ZoneThatDestroysItselfOnEnterHearsNoMore) {
    zone->gameObject()->GetComponent<TriggerLog>()->destroySelfOnEnter = true;
    auto* go = sf::SceneManager::CreateGameObject("Player");
    go->transform().SetPosition({0, 0, 10});
    go->AddComponent<TriggerLog>();
    go->AddComponent<sf::CharacterMover>()->SetCenter({0, 1, 0});
    // Several fixed steps in one frame: the zone is marked for destruction after the first.
    engine->Step(0.1f);
    EXPECT_EQ(Count("Zone.Enter:Player"), 1);
    EXPECT_EQ(Count("Zone.Stay:Player"), 0);
    EXPECT_EQ(Count("Player.Stay:Zone"), 0);
    Step(3);
    EXPECT_EQ(Count("Player.Exit:Zone"), 0);
}

TEST_F(Trigger, InheritedAndSingleEventHandlersAreHeard) {
    zone->gameObject()->SetActive(false);
    auto* gate = MakeBox("Gate", {0, 1, 10}, {4, 2, 4}, 0, true);
    gate->gameObject()->AddComponent<InheritedLog>();
    gate->gameObject()->AddComponent<ExitOnlyLog>();
    auto* go = sf::SceneManager::CreateGameObject("Ball");
    go->transform().SetPosition({0, 1, 10});
    go->AddComponent<sf::SphereCollider>()->SetRadius(0.3f);
    go->AddComponent<sf::Rigidbody>()->SetUseGravity(false);
    Step(2);
    go->transform().SetPosition({0, 1, 30});
    Step(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Gate.Enter:Ball", "Gate.Stay:Ball", "Gate.Exit:Ball",
                                                  "Gate.ExitOnly:Ball"}));
}

TEST_F(Trigger, LayerMatrixKeepsApartLayersThatDoNotTouch) {
    sf::Layers::SetCollide(0, 9, false);
    auto* go = sf::SceneManager::CreateGameObject("Player");
    go->SetLayer(9);
    go->transform().SetPosition({0, 0, 10});
    go->AddComponent<sf::CharacterMover>()->SetCenter({0, 1, 0});
    Step(3);
    sf::Layers::SetCollide(0, 9, true);
    EXPECT_TRUE(g_events.empty());
}

}  // namespace
