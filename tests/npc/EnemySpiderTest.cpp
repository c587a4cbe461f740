// The spider: the throw's two strengths on either side of 10 m, the 1.3 s of sight it needs
// before it stops walking, the distance it keeps from a player it cannot see, its indifference
// to teams, its toughness and death, and the lava ball's single burst that burns a player
// standing by.

#include "NpcFixture.h"

#include "npc/EnemySpider.h"
#include "npc/LavaBall.h"
#include "world/DestroyAfterTime.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/time/Time.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace {

class EnemySpiderTest : public sftest::NpcTest {
protected:
    /// The shipped spider at `at`, started and initialised.
    EnemySpider* Spider(glm::vec3 at) {
        auto* go = sf::SceneManager::Instantiate("Game/Spider", at);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        Frames(2);
        return go->GetComponent<EnemySpider>();
    }
    static std::vector<LavaBall*> Balls() { return sf::SceneManager::FindObjectsOfType<LavaBall>(); }
    static std::vector<sf::GameObject*> Explosions() {
        std::vector<sf::GameObject*> out;
        for (auto* emitter : sf::SceneManager::FindObjectsOfType<sf::ParticleEmitter>())
            if (emitter->gameObject()->Name() == "ExplosionLavaBall" && !emitter->gameObject()->IsDestroyRequested())
                out.push_back(emitter->gameObject());
        return out;
    }
};

struct ThrowCase {
    const char* name;
    float distance;
    float force;
};

class SpiderThrowTest : public EnemySpiderTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(SpiderThrowTest, TheBallGetsOneStepOfTheForceForItsDistance) {
    const ThrowCase& c = GetParam();
    // No ground and so no navmesh: the spider stands exactly where it was put.
    Player({0, 0, c.distance});
    EnemySpider* spider = Spider({0, 0, 0});
    ASSERT_NE(spider, nullptr);
    ASSERT_EQ(spider->Target(), GameModel::Player->gameObject());
    ASSERT_TRUE(Balls().empty());
    const glm::vec3 forward = spider->transform().Forward();

    spider->CreateLavaBall();
    ASSERT_EQ(Balls().size(), 1u);
    auto* body = Balls().front()->GetComponent<sf::Rigidbody>();
    ASSERT_NE(body, nullptr);
    Frames(3);  // two fixed steps: the push lasts the first

    // A force, not an impulse: one 0.02 s step of it, whatever the ball's mass.
    const float expected = c.force * sf::Time::FixedDeltaTime() / body->Mass();
    const float along = glm::dot(body->Velocity(), forward);
    EXPECT_NEAR(along, expected, 0.08f * expected);
    EXPECT_TRUE(log->Contains("dist = ")) << "the throw reports its distance";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpiderThrowTest,
                         ::testing::Values(ThrowCase{"Close", 5.f, 300.f}, ThrowCase{"AtTen", 10.f, 300.f},
                                           ThrowCase{"JustPastTen", 10.01f, 1000.f},
                                           ThrowCase{"Far", 20.f, 1000.f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SightCase {
    const char* name;
    int playerTeam;
};

class SpiderSightTest : public EnemySpiderTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SpiderSightTest, ItWalksOnInsideItsRangeUntilItHasSeenThePlayerLongEnough) {
    const SightCase& c = GetParam();
    Ground();
    // Closer than the smallest range it can draw: only the seeing time keeps it walking.
    Player({0, 0, 10}, c.playerTeam);
    EnemySpider* spider = Spider({0, 0, 0});
    ASSERT_NE(spider, nullptr);
    ASSERT_EQ(spider->Team, 0);
    EXPECT_EQ(spider->Target(), GameModel::Player->gameObject()) << "whatever the teams";
    EXPECT_TRUE(spider->TargetIsPlayer());
    ASSERT_GE(spider->PlayerRadiusShoot(), 12.f);
    ASSERT_LE(spider->PlayerRadiusShoot(), 25.f);
    // Big spiders: scaled up by as much as 40 %, striding at half the clip's pace.
    EXPECT_GE(spider->SizeFactor(), 1.f);
    EXPECT_LE(spider->SizeFactor(), 1.4f);
    EXPECT_FLOAT_EQ(spider->transform().LocalScale().y, spider->SizeFactor());
    auto* animation = spider->GetComponent<sf::Animation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->GetState("Walk"), nullptr);
    EXPECT_EQ(animation->GetState("Walk")->Speed(), 0.5f);
    EXPECT_TRUE(animation->IsPlaying("Walk"));

    Seconds(1.1f);
    EXPECT_EQ(spider->StateName(), "Follow");
    EXPECT_TRUE(spider->CanSeePlayer());
    EXPECT_LT(spider->TimeSeeingPlayer(), 1.3f);
    EXPECT_LT(glm::distance(spider->transform().Position(), GameModel::Player->transform().Position()), 9.f) << "still walking up";
    EXPECT_TRUE(Balls().empty());

    Seconds(0.4f);
    EXPECT_EQ(spider->StateName(), "Shoot");
    EXPECT_EQ(Balls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpiderSightTest,
                         ::testing::Values(SightCase{"OtherTeam", 1}, SightCase{"SpidersOwnTeam", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemySpiderTest, UnseenItStopsShortOfThePlayerInsteadOfWalkingOntoIt) {
    Ground();
    Player({0, 0, 8});
    // Put up after the navmesh: it hides the player without barring the way.
    auto* wall = sf::SceneManager::CreateGameObject("Wall");
    wall->transform().SetPosition({0, 1.5f, 7.f});
    wall->AddComponent<sf::BoxCollider>()->SetSize({6, 3, 0.5f});
    EnemySpider* spider = Spider({0, 0, 0});
    ASSERT_NE(spider, nullptr);

    Seconds(8.f);
    EXPECT_FALSE(spider->CanSeePlayer());
    EXPECT_EQ(spider->StateName(), "Idle");
    const float distance = glm::distance(spider->transform().Position(), GameModel::Player->transform().Position());
    EXPECT_LT(distance, EnemySpider::CLOSEST_APPROACH + 1.5f) << "it did walk up";
    EXPECT_GT(distance, EnemySpider::CLOSEST_APPROACH - 1.f);
}

struct ViewCase {
    const char* name;
    float size;      ///< the spider's scale
    float distance;  ///< to the player, metres
    bool wall;       ///< a wall halfway between
    bool seen;
};

class SpiderViewTest : public EnemySpiderTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(SpiderViewTest, OnlySomethingElseInTheWayHidesThePlayer) {
    const ViewCase& c = GetParam();
    // No navmesh: the spider stays put and keeps looking from where it stands.
    Player({0, 0, c.distance});
    EnemySpider* spider = Spider({0, 0, 0});
    ASSERT_NE(spider, nullptr);
    spider->transform().SetLocalScale(glm::vec3(c.size));
    if (c.wall) {
        auto* wall = sf::SceneManager::CreateGameObject("Wall");
        wall->transform().SetPosition({0, 1.5f, c.distance / 2.f});
        wall->AddComponent<sf::BoxCollider>()->SetSize({6, 3, 0.5f});
    }
    Frames(10);
    EXPECT_EQ(spider->CanSeePlayer(), c.seen);
    EXPECT_EQ(spider->TimeSeeingPlayer() > 0.f, c.seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpiderViewTest,
                         ::testing::Values(ViewCase{"Far", 1.f, 15.f, false, true},
                                           // Looking down at a player this close, the ray crosses
                                           // the big spider's own body first.
                                           ViewCase{"BigSpiderCloseUp", 1.4f, 3.f, false, true},
                                           ViewCase{"BehindAWall", 1.f, 15.f, true, false},
                                           ViewCase{"BigSpiderBehindAWall", 1.4f, 6.f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemySpiderTest, ItThrowsOneBallPerThrowClipWhileItSeesThePlayer) {
    Ground();
    Player({0, 0, 8});
    EnemySpider* spider = Spider({0, 0, 0});
    ASSERT_NE(spider, nullptr);
    Seconds(1.6f);
    ASSERT_EQ(spider->StateName(), "Shoot");
    auto* animation = spider->GetComponent<sf::Animation>();
    ASSERT_NE(animation, nullptr);
    const sf::AnimationState* shoot = animation->GetState("Shoot");
    ASSERT_NE(shoot, nullptr);

    // Every play of the clip throws once, at its start; a ball lives far longer than a clip.
    const size_t before = Balls().size();
    Seconds(3.f * shoot->Length() - 0.05f);
    const size_t thrown = Balls().size() - before;
    EXPECT_GE(thrown, 2u);
    EXPECT_LE(thrown, 3u);
}

struct DeathCase {
    const char* name;
    bool byPlayer;
};

class SpiderDeathTest : public EnemySpiderTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(SpiderDeathTest, ItTakesWhatKillsOtherKindsAndDiesIntoACorpse) {
    const DeathCase& c = GetParam();
    Ground();
    Player({0, 0, 40});
    EnemySpider* spider = Spider({0, 0, 0});
    ASSERT_NE(spider, nullptr);
    ASSERT_EQ(spider->Health(), 3.f);
    ASSERT_EQ(GameModel::EnemiesList.size(), 1u);
    const int kills = GameModel::Kills;
    const float xp = GameModel::Xp();

    spider->GetDamage(1.5f, c.byPlayer);  // more than any other kind's whole health
    spider->GetDamage(1.5f, c.byPlayer);  // exactly used up is still alive
    ASSERT_FALSE(spider->gameObject()->IsDestroyRequested());
    EXPECT_EQ(sf::GameObject::Find("SpiderRagdoll"), nullptr);
    const float scale = spider->SizeFactor();

    spider->GetDamage(0.01f, c.byPlayer);
    EXPECT_TRUE(spider->gameObject()->IsDestroyRequested());
    EXPECT_TRUE(GameModel::EnemiesList.empty());
    EXPECT_EQ(GameModel::Kills, kills + (c.byPlayer ? 1 : 0));
    EXPECT_EQ(GameModel::Xp(), xp) << "a spider gives no experience";
    sf::GameObject* corpse = sf::GameObject::Find("SpiderRagdoll");
    ASSERT_NE(corpse, nullptr);
    EXPECT_FLOAT_EQ(corpse->transform().LocalScale().x, scale);

    const float height = corpse->transform().Position().y;
    Seconds(1.f);
    EXPECT_TRUE(sf::SceneManager::FindObjectsOfType<EnemySpider>().empty());
    EXPECT_LT(corpse->transform().Position().y, height) << "the corpse drops to the ground";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpiderDeathTest,
                         ::testing::Values(DeathCase{"ByThePlayer", true}, DeathCase{"ByAnother", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemySpiderTest, WithoutAPlayerItStaysIdle) {
    Ground();
    EnemySpider* spider = Spider({0, 0, 0});
    ASSERT_NE(spider, nullptr);
    Seconds(1.f);
    EXPECT_EQ(spider->StateName(), "Idle");
    EXPECT_EQ(spider->Target(), nullptr);
    EXPECT_EQ(spider->Health(), 3.f);
    EXPECT_TRUE(Balls().empty());
}

TEST_F(EnemySpiderTest, ABallBurstsOnceAfterSevenSecondsEvenAtRestAndBurnsAPlayerBesideIt) {
    Ground();
    sf::CharacterMover* player = Player({1.5f, 0, 0});
    player->gameObject()->SetTag("Player");
    sf::GameObject* ball = sf::SceneManager::Instantiate("Game/LavaBall", {0, 0.3f, 0});
    ASSERT_NE(ball, nullptr);
    sf::Ref<sf::GameObject> ballRef(ball);

    Seconds(6.9f);
    ASSERT_TRUE(ballRef);
    EXPECT_LT(glm::length(ball->GetComponent<sf::Rigidbody>()->Velocity()), 0.05f) << "it lies still";
    EXPECT_TRUE(Explosions().empty());
    EXPECT_EQ(GameModel::Health(), 1.f);

    Seconds(0.2f);
    EXPECT_FALSE(ballRef);
    ASSERT_EQ(Explosions().size(), 1u);
    EXPECT_LT(glm::distance(Explosions().front()->transform().Position(), glm::vec3(0, 0.25f, 0)), 0.2f);

    // The burst's volume burns for as long as it lasts (a bar per second), then it is harmless.
    sf::GameObject* zone = sf::GameObject::Find("ExplosionLavaBall/DamageZone");
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(zone->GetComponent<DestroyAfterTime>(), nullptr);
    const float burn = zone->GetComponent<DestroyAfterTime>()->TimerMax;
    Seconds(1.f);
    const float health = GameModel::Health();
    EXPECT_GT(burn, 0.1f);
    EXPECT_NEAR(1.f - health, burn, 0.08f);
    Seconds(2.f);
    EXPECT_EQ(GameModel::Health(), health);
    EXPECT_TRUE(Explosions().empty()) << "the burst removes itself";
}

}  // namespace
