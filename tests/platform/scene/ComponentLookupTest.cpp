// Casts to a component's bases and fields found by name are remembered per component type; the
// answers must still be those of the object asked, whatever was asked before and of whom.

#include "TestEngine.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/FieldKey.h"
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

// A derived type: its Reflect lists its base's fields, then one of its own, and lists "range"
// a second time for another member (the first listed is the one found by name).
class Sniper : public Gunner {
    SF_COMPONENT(Sniper)
public:
    float zoom = 4.f;
    float spareRange = 0.f;
    void Reflect(sf::Reflector& r) override {
        Gunner::Reflect(r);
        r.Field("zoom", zoom);
        r.Field("range", spareRange);
    }
};
SF_REGISTER_COMPONENT(Sniper);

// The Component is its second base, so reaching the first from it moves the pointer back.
class Turret : public Aimable, public sf::Component {
    SF_COMPONENT(Turret)
public:
    int Aim() const override { return 7; }
    void Reflect(sf::Reflector&) override {}
};
SF_REGISTER_COMPONENT(Turret);

// Never registered by SF_REGISTER_COMPONENT: its type is first asked for in the middle of a
// test, after casts and field look-ups of other types have been remembered.
class LateGunner : public sf::Component, public Aimable {
    SF_COMPONENT(LateGunner)
public:
    int heat = 0;
    int Aim() const override { return 9; }
    void Reflect(sf::Reflector& r) override { r.Field("heat", heat); }
};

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

// Field look-ups by name across a base and its derived type, asked in both orders and on
// loose objects: each answer is the member of the object asked, found as its type lists it.
TEST_F(ComponentLookup, FieldsByNameFollowEachObjectsOwnType) {
    auto* go = sf::SceneManager::CreateGameObject("Mixed");
    Sniper* sniper = go->AddComponent<Sniper>();
    Gunner* gunner = go->AddComponent<Gunner>();
    Sniper loose;  // no object holds it: its layout comes from its dynamic type
    struct Case {
        const char* what;
        sf::Component* c;
        const char* name;
        const void* expected;  // null: no such field
    };
    const Case cases[] = {
        {"derived, own field", sniper, "zoom", &sniper->zoom},
        {"derived, inherited field", sniper, "team", &sniper->team},
        {"derived, name listed twice finds the first", sniper, "range", &sniper->range},
        {"base after derived has no derived field", gunner, "zoom", nullptr},
        {"base's own field", gunner, "range", &gunner->range},
        {"unknown name", sniper, "Team", nullptr},
        {"empty name", gunner, "", nullptr},
        {"loose derived, inherited field", &loose, "team", &loose.team},
        {"loose derived, own field", &loose, "zoom", &loose.zoom},
        {"loose, unknown name", &loose, "heat", nullptr},
    };
    // By text, and by a kept name made before or after others (its answer is remembered per
    // type, a "no" as well as a "yes").
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            const sf::FieldKey key(c.name);
            for (const sf::FieldRef& f : {sf::FindField(*c.c, c.name), sf::FindField(*c.c, key)}) {
                EXPECT_EQ(f.ptr, c.expected) << c.what;
                EXPECT_EQ(f.codec == nullptr, c.expected == nullptr) << c.what;
            }
        }
    EXPECT_EQ(sf::FieldKey("zoom").Id(), sf::FieldKey(std::string("zo") + "om").Id());
    EXPECT_NE(sf::FieldKey("zoom").Id(), sf::FieldKey("range").Id());
    EXPECT_EQ(sf::FieldKey("zoom").Name(), "zoom");

    const std::vector<sf::FieldRef> fields = sf::ListFields(*sniper);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].ptr, &sniper->range);
    EXPECT_EQ(fields[2].ptr, &sniper->zoom);
    EXPECT_EQ(fields[3].ptr, &sniper->spareRange);
    EXPECT_EQ(sf::FieldAt(*sniper, 3).ptr, &sniper->spareRange);
    EXPECT_EQ(sf::ListFields(*gunner).size(), 2u);
}

// A type first asked for after others' answers are remembered gets answers of its own; a
// component reached through a first base before it is found where it is.
TEST_F(ComponentLookup, ATypeAskedForLateIsAnsweredAsAnyOther) {
    auto* go = sf::SceneManager::CreateGameObject("Late");
    Gunner* gunner = go->AddComponent<Gunner>();
    Turret* turret = go->AddComponent<Turret>();
    EXPECT_EQ(go->GetComponent<Aimable>(), static_cast<Aimable*>(gunner));
    EXPECT_EQ(sf::FindField(*gunner, "team").ptr, &gunner->team);
    const sf::FieldKey heat("heat");
    EXPECT_EQ(sf::FindField(*gunner, heat).ptr, nullptr);
    EXPECT_EQ(sf::ComponentCast<Aimable>(static_cast<sf::Component*>(turret)), static_cast<Aimable*>(turret));
    EXPECT_EQ(sf::ComponentCast<Aimable>(static_cast<sf::Component*>(turret))->Aim(), 7);

    const uint32_t before = sf::ComponentTypeInfo::Count();
    sf::ComponentRegistry::Register<LateGunner>();
    ASSERT_NE(sf::ComponentRegistry::Find("LateGunner"), nullptr);
    EXPECT_GE(sf::ComponentRegistry::Find("LateGunner")->index, before);
    auto* late = sf::SceneManager::CreateGameObject("Later")->AddComponent<LateGunner>();
    auto* byName = static_cast<LateGunner*>(go->AddComponent("LateGunner"));
    ASSERT_NE(byName, nullptr);
    for (LateGunner* g : {late, byName}) {
        sf::Component* c = g;
        EXPECT_EQ(sf::ComponentCast<Aimable>(c), static_cast<Aimable*>(g));
        EXPECT_EQ(sf::ComponentCast<Gunner>(c), nullptr);
        EXPECT_EQ(sf::ComponentCast<LateGunner>(c), g);
        EXPECT_EQ(sf::FindField(*c, "heat").ptr, &g->heat);
        EXPECT_EQ(sf::FindField(*c, heat).ptr, &g->heat);
        EXPECT_EQ(sf::FindField(*c, "team").ptr, nullptr);
    }
    // The types asked before still answer as they did.
    EXPECT_EQ(sf::ComponentCast<Aimable>(static_cast<sf::Component*>(gunner)), static_cast<Aimable*>(gunner));
    EXPECT_EQ(sf::ComponentCast<LateGunner>(static_cast<sf::Component*>(gunner)), nullptr);
}

}  // namespace
