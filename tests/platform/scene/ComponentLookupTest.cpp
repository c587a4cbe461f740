// Casts to a component's bases and fields found by name are remembered per component type; the
// answers must still be those of the object asked, whatever was asked before and of whom.

#include "TestEngine.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <vector>

namespace {

// A second base, so that reaching it from the Component moves the pointer.
class Aimable {
public:
    virtual ~Aimable() = default;
    virtual int Aim() const = 0;
};

class Gunner : public sf::Component, public Aimable {
    SF_COMPONENT(Gunner)
public:
    float range = 1.f;
    int team = 0;
    int Aim() const override { return team; }
    void Reflect(sf::Reflector& r) override {
        r.Field("range", range);
        r.Field("team", team);
    }
};
SF_REGISTER_COMPONENT(Gunner);

// The same field name as Gunner's, in another place within the object.
class Banner : public sf::Component {
    SF_COMPONENT(Banner)
public:
    double pad[3] = {};
    int team = 0;
    void Reflect(sf::Reflector& r) override { r.Field("team", team); }
};
SF_REGISTER_COMPONENT(Banner);

using ComponentLookup = sftest::EngineTest;

TEST_F(ComponentLookup, CastsAnswerForTheObjectAskedAsDynamicCastDoes) {
    auto* a = sf::SceneManager::CreateGameObject("A");
    auto* b = sf::SceneManager::CreateGameObject("B");
    // The banner is asked first, so that a "no" for one type is remembered before a "yes" for
    // another.
    Banner* banner = a->AddComponent<Banner>();
    Gunner* ga = a->AddComponent<Gunner>();
    Gunner* gb = b->AddComponent<Gunner>();
    ga->team = 1;
    gb->team = 2;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(sf::ComponentCast<Aimable>(static_cast<sf::Component*>(banner)), nullptr);
        EXPECT_EQ(a->GetComponent<Aimable>(), dynamic_cast<Aimable*>(static_cast<sf::Component*>(ga)));
        EXPECT_EQ(b->GetComponent<Aimable>(), dynamic_cast<Aimable*>(static_cast<sf::Component*>(gb)));
        EXPECT_EQ(a->GetComponent<Aimable>()->Aim(), 1);
        EXPECT_EQ(b->GetComponent<Aimable>()->Aim(), 2);
        EXPECT_EQ(b->GetComponent<Banner>(), nullptr);
        EXPECT_EQ(a->GetComponents<sf::Component>().size(), 2u);
    }
    // A component no object holds has no recorded type: it is cast as it is.
    Gunner loose;
    EXPECT_EQ(sf::ComponentCast<Aimable>(static_cast<sf::Component*>(&loose)), static_cast<Aimable*>(&loose));
    EXPECT_EQ(sf::ComponentCast<Banner>(static_cast<sf::Component*>(&loose)), nullptr);
}

// Every registered type, asked in turn and then in the other order, more types than the casts
// keep close at hand: each answer is still dynamic_cast's, so types that share a place in the
// table never answer for one another.
TEST_F(ComponentLookup, EveryTypeIsCastAsDynamicCastCastsItWhateverWasAskedBefore) {
    auto holder = sf::GameObject::CreateDetached("Holder");  // never placed: no lifecycle runs
    std::vector<sf::Component*> all;
    for (const std::string& name : sf::ComponentRegistry::Names()) {
        const sf::ComponentTypeInfo* info = sf::ComponentRegistry::Find(name);
        if (!info || !info->create) continue;
        auto made = info->create();
        all.push_back(made.get());
        holder->Attach(std::move(made), info);
    }
    ASSERT_GT(all.size(), 64u);
    for (int round = 0; round < 2; ++round) {
        for (sf::Component* c : all) {
            SCOPED_TRACE(c->TypeName());
            EXPECT_EQ(sf::ComponentCast<Aimable>(c), dynamic_cast<Aimable*>(c));
            EXPECT_EQ(sf::ComponentCast<Gunner>(c), dynamic_cast<Gunner*>(c));
            EXPECT_EQ(sf::ComponentCast<sf::Collider>(c), dynamic_cast<sf::Collider*>(c));
        }
        std::reverse(all.begin(), all.end());
    }
}

TEST_F(ComponentLookup, FieldsByNamePointIntoTheObjectAsked) {
    auto* go = sf::SceneManager::CreateGameObject("Fields");
    Gunner* first = go->AddComponent<Gunner>();
    Gunner* second = sf::SceneManager::CreateGameObject("Other")->AddComponent<Gunner>();
    Banner* banner = go->AddComponent<Banner>();
    EXPECT_EQ(sf::FindField(*first, "team").ptr, &first->team);
    EXPECT_EQ(sf::FindField(*second, "team").ptr, &second->team);
    EXPECT_EQ(sf::FindField(*banner, "team").ptr, &banner->team);
    EXPECT_EQ(sf::FindField(*banner, "range").ptr, nullptr);
    EXPECT_EQ(sf::FindField(*second, "range").codec, &sf::CodecFor<float>());

    const std::vector<sf::FieldRef> fields = sf::ListFields(*second);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_STREQ(fields[0].name, "range");
    EXPECT_EQ(fields[0].ptr, &second->range);
    EXPECT_EQ(fields[1].ptr, &second->team);
}

}  // namespace
