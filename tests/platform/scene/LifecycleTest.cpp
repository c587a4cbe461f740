/*
 * Drives the engine frame by frame and checks when component callbacks run and what scene searches
 * return. Recorder components append "tag.Callback" strings to the shared g_calls log, so a test
 * sets up objects, runs frames through Frames or engine->Step, and compares the log with the
 * expected order. The log outlives a single test, so the Lifecycle fixture empties it in SetUp,
 * and tests clear it again to drop setup noise. Other tests check transforms, or use Ref handles,
 * type searches and tag searches to see how destruction, activation and scene loads show up from
 * outside.
 */
#include "TestEngine.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

// Logs each callback under the tag held at that moment, so a tag changed after AddComponent splits
// one component's history over two names. The two spawn flags make it create another Recorder from
// inside Start or Update, which lets a test add objects while the engine is walking its
// components.
class Recorder : public sf::Component {
    SF_COMPONENT(Recorder)
public:
    std::string tag = "r";
    bool spawnInUpdate = false;
    bool spawnInStart = false;
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override {
        g_calls.push_back(tag + ".Start");
        if (spawnInStart) {
            spawnInStart = false;
            auto* go = sf::SceneManager::CreateGameObject("FromStart");
            go->AddComponent<Recorder>()->tag = "s";  // Awake ran as "r"; Start will be "s"
        }
    }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void Update() override {
        g_calls.push_back(tag + ".Update");
        if (spawnInUpdate) {
            // Cleared before the spawn so that one set flag gives one object; left set, each later
            // Update would add another.
            spawnInUpdate = false;
            auto* go = sf::SceneManager::CreateGameObject("FromUpdate");
            go->AddComponent<Recorder>()->tag = "u";
        }
    }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    // Invoke takes the method by its name as a string, so the name registered here must match the
    // one a test passes.
    void Reflect(sf::Reflector& r) override { r.Method("Delayed", &Recorder::Delayed); }
    void Delayed() { g_calls.push_back(tag + ".Delayed"); }
};
SF_REGISTER_COMPONENT(Recorder);

// On an active object AddComponent runs Awake and OnEnable before it returns, while the tag is
// still "r"; the given tag shows up from Start onwards. A test that compares the whole log
// therefore has to clear it after calling this.
Recorder* MakeRecorder(const std::string& name, const std::string& tag, sf::Transform* parent = nullptr) {
    auto* go = sf::SceneManager::CreateGameObject(name, parent);
    auto* r = go->AddComponent<Recorder>();
    r->tag = tag;
    return r;
}

class Lifecycle : public sftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(Lifecycle, FrameRunsStepsInOrder) {
    auto* r = MakeRecorder("A", "a");
    // Drops "r.Awake" and "r.OnEnable", which creation has already logged.
    g_calls.clear();
    // With no delay the call falls due in the very next frame, and the expected list places it
    // after Update and before LateUpdate.
    r->Invoke("Delayed", 0.f);
    // 0.02 s frame: exactly one fixed step.
    engine->Step(0.02f);
    std::vector<std::string> expected = {"a.Start", "a.FixedUpdate", "a.Update", "a.Delayed", "a.LateUpdate"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    MakeRecorder("A", "a");
    Frames(1, 0.05f);  // 2.5 fixed steps: 2 now, the half carries over
    auto count = [] { return std::count(g_calls.begin(), g_calls.end(), "a.FixedUpdate"); };
    EXPECT_EQ(count(), 2);
    // The carried 0.01 s and this 0.01 s make one full 0.02 s step, so the count goes from 2 to 3.
    // Had the remainder been dropped, it would stay at 2.
    Frames(1, 0.01f);
    EXPECT_EQ(count(), 3);
    // At scale 0 frames still run but add no scaled time, so ten of them bring no fixed step.
    sf::Time::SetTimeScale(0.f);
    Frames(10, 0.05f);
    EXPECT_EQ(count(), 3);
}

TEST_F(Lifecycle, ObjectsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
    auto* r = MakeRecorder("A", "a");
    r->spawnInUpdate = true;
    r->spawnInStart = true;
    Frames(1);
    // Created in Start: started in the same Start step, so it updates this frame.
    auto pos = [](const std::string& s) { return std::find(g_calls.begin(), g_calls.end(), s) - g_calls.begin(); };
    // pos gives the log's size for a missing entry, so this proves that "s.Start" was logged at
    // all before its place is compared.
    ASSERT_LT(pos("s.Start"), long(g_calls.size()));
    EXPECT_LT(pos("s.Start"), pos("a.Update"));
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "s.Update"), 1);
    // Created in Update: no Update in the frame that made it.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "u.Update"), 0);
    g_calls.clear();
    Frames(1);
    // A missing "u.Start" would give end(), which is not less than any position, so the check also
    // fails if Start did not run.
    EXPECT_LT(std::find(g_calls.begin(), g_calls.end(), "u.Start"), std::find(g_calls.begin(), g_calls.end(), "u.Update"));
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "u.Start"), 1);
}

TEST_F(Lifecycle, AncestorActivationDrivesOnEnableAndOnDisable) {
    auto* parent = MakeRecorder("P", "p");
    auto* child = MakeRecorder("C", "c", &parent->transform());
    auto* grandchild = MakeRecorder("G", "g", &child->transform());
    // Disabled on its own account, the grandchild has no OnDisable to give when the parent goes
    // inactive below, though its object is in the same subtree.
    grandchild->SetEnabled(false);
    Frames(1);
    g_calls.clear();

    parent->gameObject()->SetActive(false);
    // Callbacks run inside SetActive, with no frame needed, and the parent comes before its child.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // The child's own flag stays on while the hierarchy state goes off; that flag is what would
    // bring it back with its parent.
    EXPECT_FALSE(child->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(child->gameObject()->ActiveSelf());

    g_calls.clear();
    Frames(1);
    EXPECT_TRUE(g_calls.empty()) << "inactive objects get no updates";

    child->gameObject()->SetActive(false);  // stays inactive: nothing to say
    parent->gameObject()->SetActive(true);
    // The child's own flag is now off, so waking the parent reaches the parent's component alone.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable"}));
    g_calls.clear();
    // This wakes the child's component but not the grandchild's, which is still disabled; its
    // OnEnable comes from SetEnabled on the next line.
    child->gameObject()->SetActive(true);
    grandchild->SetEnabled(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnEnable", "g.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
    auto* go = sf::SceneManager::CreateGameObject("Holder");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    // Adding a component to an inactive object holds back Awake as well as OnEnable; both then
    // run, in that order, within SetActive(true).
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_TRUE(r->Started());
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* parent = MakeRecorder("P", "p");
    auto* child = MakeRecorder("C", "c", &parent->transform());
    Frames(1);
    // A Ref tests false once its target is destroyed, so these can be asked after the frame, when
    // the raw pointers must no longer be used.
    sf::Ref<Recorder> parentRef(parent), childRef(child);
    sf::Ref<sf::GameObject> childObj(child->gameObject());
    g_calls.clear();

    sf::SceneManager::Destroy(parent->gameObject());
    // Still there and answering during the frame.
    EXPECT_TRUE(parentRef);
    // The child is part of the doomed subtree, yet a search by name finds it until the frame ends.
    EXPECT_EQ(sf::GameObject::Find("C"), child->gameObject());
    EXPECT_EQ(parentRef->tag, "p");
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childObj);
    EXPECT_EQ(sf::GameObject::Find("C"), nullptr);
    // The subtree goes first.
    std::vector<std::string> tail(g_calls.end() - 4, g_calls.end());
    // The frame logs its usual updates first, so just the last four entries are compared. Each
    // component gets OnDisable directly before its own OnDestroy.
    EXPECT_EQ(tail, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    auto* r = MakeRecorder("A", "a");
    Frames(1);
    sf::Ref<sf::GameObject> obj(r->gameObject());
    sf::SceneManager::Destroy(r);
    // The component is hidden from GetComponent as soon as it is marked, before the frame that
    // removes it.
    EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr) << "a component marked for destruction is not found";
    Frames(1);
    EXPECT_TRUE(obj);
    EXPECT_TRUE(obj->Components().empty());
}

TEST_F(Lifecycle, DelayedDestroyWaitsOnTheScaledClock) {
    auto* r = MakeRecorder("A", "a");
    sf::Ref<Recorder> ref(r);
    sf::SceneManager::Destroy(r->gameObject(), 0.5f);
    // At 1/60 s a frame, 29 frames make about 0.483 s, just short of the 0.5 s delay. The two
    // frames after the pause bring it to about 0.517 s. The 100 frames at scale 0 must add
    // nothing, or the object would go too early.
    Frames(29);
    EXPECT_TRUE(ref);
    sf::Time::SetTimeScale(0.f);
    Frames(100);
    EXPECT_TRUE(ref);
    sf::Time::SetTimeScale(1.f);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, KeptObjectsSurviveASceneLoad) {
    sf::SceneManager::LoadSceneNow("Empty");
    auto* kept = MakeRecorder("Kept", "k");
    auto* dropped = MakeRecorder("Dropped", "d");
    sf::SceneManager::DontDestroyOnLoad(kept->gameObject());
    sf::Ref<Recorder> keptRef(kept), droppedRef(dropped);
    Frames(1);
    // The load is requested here and has taken effect after the next frame, unlike LoadSceneNow
    // above. Loading the scene that is already active still replaces its contents, so the dropped
    // object goes.
    ASSERT_TRUE(sf::SceneManager::LoadScene("Empty"));
    Frames(1);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
    EXPECT_EQ(sf::SceneManager::ActiveSceneName(), "Empty");
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPoseUnlessAsked) {
    auto* a = sf::SceneManager::CreateGameObject("A");
    auto* b = sf::SceneManager::CreateGameObject("B");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetEulerAngles({0, 90, 0});
    b->transform().SetPosition({10, 0, 5});
    b->transform().SetParent(&a->transform());
    // SetParent by default keeps the world pose and works out a new local one: the offset from A
    // is (0, 0, 5), which A's quarter turn makes (-5, 0, 0) in local space.
    EXPECT_NEAR(glm::distance(b->transform().Position(), glm::vec3(10, 0, 5)), 0.f, 1e-4f);
    // 90 degrees to the right: the parent's forward is +X, so +Z in the world is its left (-X local).
    EXPECT_NEAR(glm::distance(b->transform().LocalPosition(), glm::vec3(-5, 0, 0)), 0.f, 1e-4f);
    auto* c = sf::SceneManager::CreateGameObject("C");
    c->transform().SetPosition({1, 2, 3});
    // Passing false keeps the local numbers instead, so the object moves in the world: (1, 2, 3)
    // turned by A's 90 degrees is (3, 2, -1), which puts it at (13, 2, -1).
    c->transform().SetParent(&a->transform(), false);
    EXPECT_NEAR(glm::distance(c->transform().LocalPosition(), glm::vec3(1, 2, 3)), 0.f, 1e-4f);
}

TEST_F(Lifecycle, LookAtTurnsForwardToTheTarget) {
    auto* a = sf::SceneManager::CreateGameObject("A");
    a->transform().SetPosition({0, 0, 0});
    a->transform().LookAt({10, 0, 0});
    EXPECT_NEAR(glm::distance(a->transform().Forward(), glm::vec3(1, 0, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(a->transform().EulerAngles().y, 90.f, 1e-3f) << "a positive angle about Y turns right";
}

}  // namespace

namespace {

// Overrides no callback and so adds nothing to g_calls; it serves as a second type for searches to
// tell apart from Recorder.
class Marker : public sf::Component {
    SF_COMPONENT(Marker)
};
SF_REGISTER_COMPONENT(Marker);

// Searches by type keep up with components as they come, go, sleep and wake, also when the
// same search ran just before (the engine keeps the components of each type between changes).
TEST_F(Lifecycle, SearchesByTypeFollowComponentsComingAndGoing) {
    auto count = [] { return sf::SceneManager::FindObjectsOfType<Recorder>().size(); };
    Recorder* a = MakeRecorder("A", "a");
    // Searching between the changes matters: it gives the engine a kept list that the next
    // creation must bring up to date.
    EXPECT_EQ(count(), 1u);
    Recorder* b = MakeRecorder("B", "b");
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(sf::SceneManager::FindObjectOfType<Recorder>(), a) << "creation order";
    b->gameObject()->AddComponent<Marker>();
    EXPECT_EQ(sf::SceneManager::FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(count(), 2u) << "a component of another type changes nothing here";

    sf::SceneManager::Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(count(), 1u);
    EXPECT_EQ(sf::SceneManager::FindObjectOfType<Recorder>(), b);

    b->gameObject()->SetActive(false);
    EXPECT_EQ(count(), 0u);
    // Deactivating an object hides its components of each type, so Marker must be gone from its
    // own list too.
    EXPECT_EQ(sf::SceneManager::FindObjectOfType<Marker>(), nullptr);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(count(), 1u);
    Recorder* c = MakeRecorder("C", "c");
    auto found = sf::SceneManager::FindObjectsOfType<Recorder>();
    ASSERT_EQ(found.size(), 2u);
    // Creation order again: b, though it slept and woke, still stands before the newer c.
    EXPECT_EQ(found[1], c);
}

// Found only by this test, so that its first search runs in the middle of a destroy.
class Probe : public sf::Component {
    SF_COMPONENT(Probe)
};
SF_REGISTER_COMPONENT(Probe);

class SearchOnDestroy : public sf::Component {
    SF_COMPONENT(SearchOnDestroy)
public:
    // Runs while its object is being destroyed and logs how many Probes a search finds at that
    // moment; the test expects "probes 0", though a Probe sits on the same object.
    void OnDestroy() override { g_calls.push_back("probes " + std::to_string(sf::SceneManager::FindObjectsOfType<Probe>().size())); }
};
SF_REGISTER_COMPONENT(SearchOnDestroy);

// The engine's lists drop destroyed components wherever they stand in them: old objects and
// young ones, a lone component, one made and destroyed within a frame, and a list first made
// while a destroy is under way. What is left still runs in creation order.
TEST_F(Lifecycle, DestroyedComponentsLeaveEveryListWhereverTheyStand) {
    // Tags "0" to "5" double as creation order. After the destroys below, the pointers at 0, 2 and
    // 5 must not be used again.
    std::vector<Recorder*> r;
    for (int i = 0; i < 6; ++i) {
        r.push_back(MakeRecorder("R" + std::to_string(i), std::to_string(i)));
        r.back()->gameObject()->AddComponent<Marker>();
    }
    auto* prober = sf::SceneManager::CreateGameObject("Prober");
    prober->AddComponent<Probe>();
    prober->AddComponent<SearchOnDestroy>();
    Frames(1);
    sf::SceneManager::Destroy(r[0]->gameObject());
    // Destroys the component alone, so object 2 stays with its Marker. That leaves Recorders 1, 3
    // and 4, but Markers on 1, 2, 3 and 4.
    sf::SceneManager::Destroy(r[2]);
    sf::SceneManager::Destroy(r[5]->gameObject());
    // Created and marked without a frame between, so it leaves before it has had a full frame of
    // its own.
    sf::SceneManager::Destroy(MakeRecorder("Brief", "b")->gameObject());
    sf::SceneManager::Destroy(prober);
    Frames(1);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "probes 0"), g_calls.end()) << "searched while destroyed";
    // The log now holds just the frame after the removals, so a destroyed component still being
    // updated would show in the string built below.
    g_calls.clear();
    Frames(1);
    std::string updated, found;
    // The dot in ".Update" keeps out FixedUpdate and LateUpdate entries; the text before the first
    // dot is the tag, giving "134".
    for (const std::string& call : g_calls)
        if (call.ends_with(".Update")) updated += call.substr(0, call.find('.'));
    for (Recorder* each : sf::SceneManager::FindObjectsOfType<Recorder>()) found += each->tag;
    EXPECT_EQ(updated, "134");
    EXPECT_EQ(found, "134");
    EXPECT_EQ(sf::SceneManager::FindObjectsOfType<Marker>().size(), 4u) << "the lone component's object keeps its marker";
    // A list that was emptied must fill again: the search has to return the new Probe and no trace
    // of the old one.
    auto* again = sf::SceneManager::CreateGameObject("Again")->AddComponent<Probe>();
    EXPECT_EQ(sf::SceneManager::FindObjectsOfType<Probe>(), std::vector<Probe*>{again});
}

// Tag searches answer from the engine's kept lists; they must follow every way an object's tag
// or activity changes: tagging, retagging, deactivating a parent, destroying, unloading.
TEST_F(Lifecycle, TagSearchesFollowTagsActivityAndDestruction) {
    // Joins the names in the order found, so one string comparison checks membership, order and
    // duplicates.
    auto names = [](const std::string& tag) {
        std::string out;
        for (sf::GameObject* g : sf::GameObject::FindGameObjectsWithTag(tag)) out += g->Name();
        return out;
    };
    sf::SceneManager::LoadSceneNow("Empty");
    auto* parent = sf::SceneManager::CreateGameObject("P");
    auto* a = sf::SceneManager::CreateGameObject("A", &parent->transform());
    auto* b = sf::SceneManager::CreateGameObject("B");
    a->SetTag("Enemy");
    b->SetTag("Enemy");
    EXPECT_EQ(names("Enemy"), "AB");
    b->SetTag("Player");
    EXPECT_EQ(names("Enemy"), "A");
    EXPECT_EQ(sf::GameObject::FindWithTag("Player"), b);

    parent->SetActive(false);
    EXPECT_EQ(names("Enemy"), "") << "inactive in the hierarchy";
    EXPECT_EQ(sf::GameObject::FindWithTag("Enemy"), nullptr);
    // Changing the tag away and back while inactive could leave two entries for one object; "A"
    // rather than "AA" shows there is one.
    a->SetTag("Untagged");
    a->SetTag("Enemy");  // retagged while inactive: found once active again, once
    parent->SetActive(true);
    EXPECT_EQ(names("Enemy"), "A");

    // Two with one tag: the first found is the first of a depth-first walk, not of activation.
    auto* c = sf::SceneManager::CreateGameObject("C");
    c->SetTag("Player");
    // Puts b's latest activation after c's, so a list kept in activation order would give c first.
    b->SetActive(false);
    b->SetActive(true);
    EXPECT_EQ(sf::GameObject::FindWithTag("Player"), b);

    sf::SceneManager::Destroy(a);
    // A tag search drops a marked object at once, before any frame has run.
    EXPECT_EQ(names("Enemy"), "") << "marked for destruction";
    Frames(1);
    EXPECT_EQ(names("Enemy"), "");
    sf::SceneManager::Destroy(parent);
    Frames(1);
    // b and c, both tagged "Player", were not destroyed one by one; unloading their scene has to
    // take them out of the tag lists.
    sf::SceneManager::LoadSceneNow("Empty");
    EXPECT_EQ(sf::GameObject::FindWithTag("Player"), nullptr) << "the scene that held them is gone";
}

}  // namespace
