// The arena's kind templates, as shipped: every kind a mission can ask for comes out of its own
// template as an NPC whose kill by the player counts for that mission, and the kind-less template
// brings out the rest of the cast.

#include "npc/NpcFixture.h"

#include "core/MissionObjectivesRegistry.h"
#include "npc/EnemyBase.h"
#include "npc/EnemyStickmanMelee.h"
#include "npc/EnemySpider.h"
#include "npc/EnemyStickmanZombie.h"
#include "player/HitTarget.h"
#include "player/StickmanController.h"
#include "platform/nav/NavAgent.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using sftest::NpcTest;

/// The NPC component on an object, whatever its kind.
EnemyBase* NpcOn(sf::GameObject* go) { return go ? go->GetComponent<EnemyBase>() : nullptr; }

TEST_F(NpcTest, EveryKindAMissionCanAskForIsKilledOutOfItsOwnTemplate) {
    Ground();
    Player({0, 0, 0});
    for (int k = 1; k < 12; ++k) {  // kind None is never asked for
        const auto kind = DinosaurTypes(k);
        const std::string templ = std::string("Game/Enemy") + sf::EnumToString(kind);
        SCOPED_TRACE(templ);
        GameModel::MissionObjectives = {MissionObjective(kind, 5)};
        GameModel::ObjectivesCounters = {0};
        sf::GameObject* go = sf::SceneManager::Instantiate(templ, {0, 0, 30});
        Frames(2);
        EnemyBase* npc = NpcOn(go);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->HitTeam(), 0) << "kind NPCs fight both teams";
        npc->GetDamage(10.f, true);
        EXPECT_EQ(GameModel::ObjectivesCounters, std::vector<int>{1});
        Frames(1);
    }
}

/// The names of the markings (objects named "Marking...") anywhere under an object.
std::set<std::string> MarkingsUnder(const sf::GameObject& go) {
    std::set<std::string> out;
    for (auto& child : go.Children()) {
        if (child->Name().rfind("Marking", 0) == 0) out.insert(child->Name());
        out.merge(MarkingsUnder(*child));
    }
    return out;
}

float ColourDistance(const sf::Color& a, const sf::Color& b) {
    return glm::distance(glm::vec3(a.r, a.g, a.b), glm::vec3(b.r, b.g, b.b));
}

/// Degrees between the hues of two colours (0 to 180).
float HueDistance(const sf::Color& a, const sf::Color& b) {
    auto hue = [](const sf::Color& c) {
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
        if (d <= 0.f) return 0.f;
        float h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.f) : hi == c.g ? (c.b - c.r) / d + 2.f : (c.r - c.g) / d + 4.f;
        return std::fmod(h * 60.f + 360.f, 360.f);
    };
    const float d = std::abs(hue(a) - hue(b));
    return std::min(d, 360.f - d);
}

TEST_F(NpcTest, EveryKindHasALookOfItsOwn) {
    // A player tells kinds apart by colour, size and marking; the colour is also the one the
    // mission panel shows beside the kind's objective.
    struct Look {
        std::string kind;
        sf::Color colour;
        float size;
        std::set<std::string> markings;
    };
    std::vector<Look> looks;
    for (int k = 1; k < 12; ++k) {
        const auto kind = DinosaurTypes(k);
        const std::string name = sf::EnumToString(kind);
        SCOPED_TRACE(name);
        sf::GameObject* go = sf::SceneManager::Instantiate("Game/Enemy" + name, {float(k) * 4.f, 0, 0});
        Frames(2);
        EnemyBase* npc = NpcOn(go);
        ASSERT_NE(npc, nullptr);
        auto* torso = go->transform().Find("Hips/Spine/TorsoMesh");
        ASSERT_NE(torso, nullptr);
        auto* clothes = torso->gameObject()->GetComponent<sf::MeshRenderer>();
        ASSERT_NE(clothes, nullptr);
        EXPECT_EQ(clothes->MaterialName(), MissionObjectivesRegistry::KindMaterial(kind)) << "wears its kind's colour";
        const auto markings = MarkingsUnder(*go);
        EXPECT_FALSE(markings.empty()) << "carries a marking";
        // Each NPC still draws its own size, around its kind's.
        const bool zombie = go->GetComponent<EnemyStickmanZombie>() != nullptr;
        const float drawn = npc->SizeFactor() / npc->KindSize();
        EXPECT_GE(drawn, zombie ? 0.4f : 1.f);
        EXPECT_LE(drawn, zombie ? 0.5f : 1.4f);
        EXPECT_FLOAT_EQ(go->transform().LocalScale().x, npc->SizeFactor());
        looks.push_back({name, sf::Material::Load(clothes->MaterialName())->color, npc->KindSize(), markings});
    }
    for (const char* team : {"Team/Zombie", "Team/Blue", "Team/Red"})
        for (auto& look : looks) {
            const sf::Color teamColour = sf::Material::Load(team)->color;
            EXPECT_GE(ColourDistance(look.colour, teamColour), 0.25f) << look.kind << " against " << team;
            // A light blue is far from the blue team's colour yet still reads as blue: a kind
            // must not pass for a stickman of the blue or red team.
            if (std::string(team) != "Team/Zombie")
                EXPECT_GE(HueDistance(look.colour, teamColour), 20.f) << look.kind << " against " << team;
        }
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            SCOPED_TRACE(looks[a].kind + " and " + looks[b].kind);
            EXPECT_GE(ColourDistance(looks[a].colour, looks[b].colour), 0.25f);
            EXPECT_TRUE(looks[a].markings != looks[b].markings || std::abs(looks[a].size - looks[b].size) >= 0.2f)
                << "alike in both marking and size";
        }
    // The plain zombie and armed stickmen carry no marking and keep their own size.
    for (const char* plain : {"Game/EnemyZombie", "Game/EnemyRed"}) {
        sf::GameObject* go = sf::SceneManager::Instantiate(plain, {0, 0, 20});
        Frames(2);
        ASSERT_NE(NpcOn(go), nullptr) << plain;
        EXPECT_TRUE(MarkingsUnder(*go).empty()) << plain;
        EXPECT_EQ(NpcOn(go)->KindSize(), 1.f) << plain;
    }
}

TEST_F(NpcTest, EveryKindAtItsSmallestIsInTheLineOfFire) {
    // The player's shots are level rays a metre apart; an NPC standing on the navmesh a little
    // above the ground must still be crossed by one of them, however small its kind draws it.
    Ground();
    Player({0, 0, 0});
    std::vector<std::string> templates = {"Game/EnemyZombie", "Game/EnemyMelee", "Game/EnemyRed", "Game/Spider"};
    for (int k = 1; k < 12; ++k) templates.push_back(std::string("Game/Enemy") + sf::EnumToString(DinosaurTypes(k)));
    for (const std::string& templ : templates) {
        SCOPED_TRACE(templ);
        sf::GameObject* go = sf::SceneManager::Instantiate(templ, {0, 0, 12});
        Frames(3);
        EnemyBase* npc = NpcOn(go);
        ASSERT_NE(npc, nullptr);
        // Held in place on the mesh, at the smallest size each kind of NPC draws.
        if (auto* agent = go->GetComponent<sf::NavAgent>()) agent->SetEnabled(false);
        const bool zombie = go->GetComponent<EnemyStickmanZombie>() != nullptr;
        const bool melee = go->GetComponent<EnemyStickmanMelee>() != nullptr;
        go->transform().SetLocalScale(glm::vec3((zombie ? 0.4f : (melee ? 0.45f : 1.f)) * npc->KindSize()));
        for (float standsAt : {0.f, 0.15f, 0.3f}) {
            go->transform().SetPosition({0, standsAt, 12});
            Frames(1);
            EXPECT_EQ(dynamic_cast<EnemyBase*>(HitTarget::InLineOfFire({0, 0.02f, 0}, {0, 0, 1}, StickmanController::LINE_OF_FIRE_LOW,
                                                                        StickmanController::LINE_OF_FIRE_HIGH, 100.f)),
                      npc)
                << "standing " << standsAt << " m up";
        }
        sf::SceneManager::Destroy(go);
        Frames(1);
    }
}

TEST_F(NpcTest, TheKindlessTemplateBecomesZombiesMeleeStickmenOfBothTeamsOrSpiders) {
    Ground();
    Player({0, 0, 0});
    sf::Random::Seed(11);
    std::map<std::string, std::set<int>> seen;  // kind -> teams
    for (int i = 0; i < 40; ++i) {
        sf::GameObject* standIn = sf::SceneManager::Instantiate("Game/EnemyNone", {float(i % 8) * 3.f, 0, 30});
        ASSERT_NE(standIn, nullptr);
        standIn->SetName("Numbered " + std::to_string(i));
        Frames(2);
        sf::GameObject* made = sf::GameObject::Find("Numbered " + std::to_string(i));
        ASSERT_NE(made, nullptr) << "the NPC takes over the stand-in's name";
        EnemyBase* npc = NpcOn(made);
        ASSERT_NE(npc, nullptr);
        seen[npc->TypeName()].insert(npc->HitTeam());
        sf::SceneManager::Destroy(made);
        Frames(1);
    }
    EXPECT_EQ(seen["EnemyStickmanZombie"], std::set<int>{0});
    EXPECT_EQ(seen["EnemyStickmanMelee"], (std::set<int>{1, 2}));
    EXPECT_EQ(seen["EnemySpider"], std::set<int>{0});
    EXPECT_EQ(seen.size(), 3u) << "nothing else comes out of it";
    EXPECT_EQ(GameModel::ObjectivesCounters, (std::vector<int>{0, 0}));
}

}  // namespace
