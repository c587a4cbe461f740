// The armed stickman NPC: the kill bookkeeping of its death, its corpse and drops, friendship,
// and the damage it deals the player with the reductions for a moving player and a hidden head.

#include "NpcFixture.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/time/Time.h"

#include <string>
#include <vector>

namespace {

using sftest::NpcTest;

// Filled by the three handlers below in the order they fire, so comparing it with a row checks
// both which events came and their order. It lives outside the fixture because the handlers are
// plain functions, hence the clear in SetUp.
std::vector<std::string> events;
void OnKillStickman() { events.push_back("OnKillStickman"); }
void OnKillEnemy() { events.push_back("OnKillEnemy"); }
void OnKillZombie() { events.push_back("OnKillZombie"); }

struct KillCase {
    const char* name;
    const char* templ;
    int playerTeam;
    bool byPlayer;
    // Differences between the model after the hit and before it, not totals.
    int kills, stickmen, scoreBlue, scoreRed;
    // xp: whether the experience or the level moved. killTime: whether the last kill time becomes
    // the current scene time; otherwise it must still be 0.
    bool xp, killTime;
    // Compared with the whole of ObjectivesCounters, in this order, as absolute values.
    int stickmanObjective, trexObjective;
    std::vector<std::string> events;
};

class KillBookkeepingTest : public NpcTest, public ::testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        events.clear();
        GameModel::OnKillStickman.Add(&OnKillStickman);
        GameModel::OnKillEnemy.Add(&OnKillEnemy);
        GameModel::OnKillZombie.Add(&OnKillZombie);
    }
    // The handlers sit in events that belong to GameModel, not to the fixture, so they are taken
    // off here with the same function pointers that SetUp added.
    void TearDown() override {
        GameModel::OnKillStickman.Remove(&OnKillStickman);
        GameModel::OnKillEnemy.Remove(&OnKillEnemy);
        GameModel::OnKillZombie.Remove(&OnKillZombie);
        NpcTest::TearDown();
    }
};

// Snapshots the model, lands one hit and compares. The model is checked before any frame runs, so
// the bookkeeping has to happen inside GetDamage itself; the NPC's own removal is checked a frame
// later.
TEST_P(KillBookkeepingTest, DeathChangesTheModelAsItsRowSays) {
    const KillCase& c = GetParam();
    Player({0, 0, 0}, c.playerTeam);
    EnemyStickman* npc = Npc(c.templ, {0, 0, 40});
    ASSERT_NE(npc, nullptr);
    // Kept in a local because the team count is looked up again after the NPC has died.
    const int team = npc->Team;
    ASSERT_EQ(GameModel::TeamCounts[team], 1);
    const int kills = GameModel::Kills, stickmen = GameModel::StickmenKilled;
    const int blue = GameModel::ScoreBlue, red = GameModel::ScoreRed;
    const float xp = GameModel::Xp();
    const int level = GameModel::Level();

    // Enough to kill any of the templates in the rows with a single hit.
    npc->GetDamage(1.5f, c.byPlayer);

    EXPECT_EQ(GameModel::Kills - kills, c.kills);
    EXPECT_EQ(GameModel::StickmenKilled - stickmen, c.stickmen);
    EXPECT_EQ(GameModel::ScoreBlue - blue, c.scoreBlue);
    EXPECT_EQ(GameModel::ScoreRed - red, c.scoreRed);
    // Either value moving counts as a reward, so the check holds whether or not the gain tips over
    // into a new level.
    EXPECT_EQ(GameModel::Xp() != xp || GameModel::Level() != level, c.xp);
    // No frame passes between the hit and this line, so the scene time is still that of the kill
    // and can be compared exactly.
    EXPECT_EQ(GameModel::LastKillTimeByPlayer, c.killTime ? float(sf::Time::SceneTime()) : 0.f);
    EXPECT_EQ(GameModel::ObjectivesCounters, (std::vector<int>{c.stickmanObjective, c.trexObjective}));
    EXPECT_EQ(events, c.events);
    // Whoever killed it: off the list and the team count, a corpse and a coin, and gone.
    EXPECT_EQ(GameModel::TeamCounts[team], 0);
    EXPECT_TRUE(GameModel::EnemiesList.empty());
    EXPECT_NE(sf::GameObject::Find("Ragdoll"), nullptr);
    EXPECT_NE(sf::GameObject::Find("PickupCoin"), nullptr);
    // Destruction takes effect with the next frame, so the search for leftover NPCs has to wait
    // for it.
    Frames(1);
    EXPECT_TRUE(sf::SceneManager::FindObjectsOfType<EnemyStickman>().empty());
}

// The stickman event comes before the general one. OnKillZombie is subscribed too but stands in no
// row, so a zombie event from these NPCs fails the comparison.
const std::vector<std::string> kStickmanKill{"OnKillStickman", "OnKillEnemy"};

// The score goes to the killer's side: a player of team 1 killing a red NPC adds 1 to blue, team 2
// killing a blue one adds 1 to red, and team 0 adds to neither. The Trex row moves the second
// objective counter instead of the first.
INSTANTIATE_TEST_SUITE_P(
    Rows, KillBookkeepingTest,
    ::testing::Values(
        KillCase{"RedKilledByBluePlayer", "Game/EnemyRed", 1, true, 1, 1, 1, 0, true, true, 1, 0, kStickmanKill},
        KillCase{"BlueKilledByRedPlayer", "Game/EnemyBlue", 2, true, 1, 1, 0, 1, true, true, 1, 0, kStickmanKill},
        KillCase{"KilledByZombiePlayerScoresNoTeam", "Game/EnemyBlue", 0, true, 1, 1, 0, 0, true, true, 1, 0, kStickmanKill},
        KillCase{"KindKillCountsForItsKind", "Game/EnemyTrexGuns", 1, true, 1, 1, 1, 0, true, true, 0, 1, kStickmanKill},
        KillCase{"OwnTeamKilledByPlayerOnlySetsTheKillTime", "Game/EnemyBlue", 1, true, 0, 0, 0, 0, false, true, 0, 0, {}},
        KillCase{"KilledByAnotherNpcChangesNothing", "Game/EnemyRed", 1, false, 0, 0, 0, 0, false, false, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, AnAllyTargetsThePlayerOnlyUntilItsDelayedTargetChoice) {
    Ground();
    sf::CharacterMover* player = Player({0, 0, 0}, 1);
    GameModel::NpcsSeePlayer = true;
    EnemyStickman* ally = Npc("Game/EnemyBlue", {0, 0, 20});
    // The ally shares the player's team and still starts with the player as its target; this is
    // the state the delayed choice has to clear.
    EXPECT_EQ(ally->Target(), player->gameObject());
    EXPECT_EQ(ally->StateName(), "Follow");
    EXPECT_NE(ally->Weapon(), WeaponTypes::None);
    EXPECT_NE(ally->Weapon(), WeaponTypes::Sniper);
    EXPECT_GE(ally->_playerRadiusShoot, 7.f);
    EXPECT_LE(ally->_playerRadiusShoot, 14.f);
    EXPECT_FALSE(ally->_friendSpeechAnimator->gameObject()->ActiveSelf());

    // Past the delayed choice. The scene holds no hostile NPC, so nothing replaces the player as
    // target and the ally falls back to Idle.
    Seconds(2.1f);
    EXPECT_EQ(ally->Target(), nullptr);
    EXPECT_EQ(ally->StateName(), "Idle");
}

TEST_F(NpcTest, AnAllyCloseToThePlayerHoldsItsFireUntilItChoosesATarget) {
    // A squad placed beside the player in a level starts within its shooting range.
    Ground();
    Player({0, 0, 0}, 1);
    GameModel::NpcsSeePlayer = true;
    // Six is below 7, the smallest shooting radius the test above accepts, so the player is in
    // range whatever radius this ally has.
    EnemyStickman* ally = Npc("Game/EnemyBlue", {0, 0, 6});
    ASSERT_EQ(ally->Target(), GameModel::Player->gameObject());
    // 120 frames of 1/60 s cover two seconds. The state is checked after each one, since a short
    // burst of shooting would be missed by a single look at the end.
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        ASSERT_NE(ally->StateName(), "Shoot") << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(GameModel::Health(), 1.f);
}

TEST_F(NpcTest, CorpseWearsTheTeamColoursAndScreenshotModeKeepsTheNpcAlive) {
    Player({0, 0, 0});
    EnemyStickman* npc = Npc("Game/EnemyRed", {0, 0, 40});
    // Damage is still subtracted in this mode, so health drops below zero, but the death step is
    // held back: the NPC stays listed and leaves no corpse.
    GameModel::ScreenshotMode = true;
    npc->GetDamage(3.f, true);
    EXPECT_LT(npc->Health(), 0.f);
    EXPECT_EQ(GameModel::EnemiesList.size(), 1u);
    EXPECT_EQ(sf::GameObject::Find("Ragdoll"), nullptr);

    GameModel::ScreenshotMode = false;
    // Health is already negative, so even a small hit now carries out the death that was held
    // back.
    npc->GetDamage(0.1f, true);
    sf::GameObject* corpse = sf::GameObject::Find("Ragdoll");
    ASSERT_NE(corpse, nullptr);
    // The colours are checked through the log: a team without a corpse material would leave this
    // message.
    EXPECT_EQ(LogCount("no material for team"), 0);
}

struct DropCase {
    const char* name;
    WeaponTypes weapon;
    float distance;
    bool dropped;
};

class GunDropTest : public NpcTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(GunDropTest, OnlyLongGunsDropAndOnlyNearThePlayer) {
    const DropCase& c = GetParam();
    Player({0, 0, 0});
    EnemyStickman* npc = Npc("Game/EnemyRed", {0, 0, 0});
    // Moved by hand along one axis from the player's own spot, so the distance to the player is
    // exactly the case's value.
    npc->transform().SetPosition({c.distance, 0, 0});
    // Replaces whatever weapon it started with, so the drop depends on the row alone.
    npc->_weapon = c.weapon;
    // Not the player's kill: the gun and the coin drop whoever did it.
    npc->GetDamage(2.f, false);
    EXPECT_EQ(sf::GameObject::Find("Pickup" + sf::EnumToString(c.weapon) + "DROPPED!!") != nullptr, c.dropped);
    EXPECT_NE(sf::GameObject::Find("PickupCoin"), nullptr);
}

// 29.9 drops and 30 does not, so the limit itself is outside. The pistols and the unarmed case
// stand at 2, well within reach, so there it is the weapon that rules out a drop.
INSTANTIATE_TEST_SUITE_P(
    Cases, GunDropTest,
    ::testing::Values(DropCase{"RifleJustInside", WeaponTypes::M16, 29.9f, true},
                      DropCase{"RifleAtThirty", WeaponTypes::M16, 30.f, false},
                      DropCase{"MachineGunClose", WeaponTypes::MachineGun, 2.f, true},
                      DropCase{"Pistol1", WeaponTypes::Pistol1, 2.f, false},
                      DropCase{"Pistol2", WeaponTypes::Pistol2, 2.f, false},
                      DropCase{"Unarmed", WeaponTypes::None, 2.f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- friendship ----

class FriendshipTest : public NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        player = Player({0, 0, 0}, 1);
        // 130 frames of 1/60 s are about 2.17 s.
        Frames(130);  // past the first two seconds, so the bubble may show
    }
    // Sets the willingness after the NPC has started, so the outcome rests on distance and
    // existing friends. The scene owns the returned NPC; the pointer is of no use once its object
    // is destroyed.
    EnemyStickman* Befriendable(glm::vec3 at, const std::string& templ = "Game/EnemyRed") {
        EnemyStickman* npc = Npc(templ, at);
        npc->_canBeFriendly = true;
        npc->_agent->SetEnabled(false);  // stays where it is put
        return npc;
    }
    sf::CharacterMover* player = nullptr;
};

TEST_F(FriendshipTest, SpeechBefriendsOnlyCloserThanFifty) {
    EnemyStickman* atFifty = Befriendable({50, 0, 0});
    EnemyStickman* inside = Befriendable({0, 0, -49.9f});
    GameModel::OnFriendlySpeechInvoke();

    EXPECT_FALSE(atFifty->IsFriendlyToPlayer());
    EXPECT_TRUE(inside->IsFriendlyToPlayer());
    EXPECT_EQ(LogCount("Made Friend"), 1);
    // The NPC at 50 is passed over silently: being out of reach is not logged as a refusal.
    EXPECT_EQ(LogCount("Unsuccessfully tried to make a friend"), 0);
    // A friend's hit zone is narrow in x and z; turning hostile again widens both to 4.27, while
    // the height stays 5.
    EXPECT_EQ(inside->_enemyHitZone->transform().LocalScale(), glm::vec3(0.75f, 5.f, 0.75f));
    EXPECT_NE(inside->Target(), player->gameObject());  // a new target at once, never the player
    auto* bubble = inside->_friendSpeechAnimator.Get();
    EXPECT_TRUE(bubble->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(bubble->CurrentState(0), EnemyStickman::FRIEND_SPEECH_STATE);
    EXPECT_FALSE(atFifty->_friendSpeechAnimator->gameObject()->ActiveInHierarchy());
}

TEST_F(FriendshipTest, RefusalsAreLoggedAndOneFriendAtATimeNearThePlayer) {
    EnemyStickman* friendNpc = Befriendable({0, 0, 10});
    EnemyStickman* unwilling = Befriendable({0, 0, -10});
    unwilling->_canBeFriendly = false;
    GameModel::OnFriendlySpeechInvoke();
    EXPECT_TRUE(friendNpc->IsFriendlyToPlayer());
    EXPECT_FALSE(unwilling->IsFriendlyToPlayer());
    EXPECT_EQ(LogCount("Unsuccessfully tried to make a friend"), 1);

    // Willing and near, so its refusal can come only from the friend already standing by the
    // player.
    EnemyStickman* second = Befriendable({10, 0, 0}, "Game/EnemyBlue");
    GameModel::OnFriendlySpeechInvoke();
    EXPECT_FALSE(second->IsFriendlyToPlayer());
    // One refusal from the first speech, then two from the second: the unwilling NPC again and the
    // newcomer. The existing friend logs none.
    EXPECT_EQ(LogCount("Unsuccessfully tried to make a friend"), 3);
}

TEST_F(FriendshipTest, HurtByThePlayerAFriendTurnsBackAndCanBeBefriendedAgain) {
    EnemyStickman* npc = Befriendable({0, 0, 10});
    GameModel::OnFriendlySpeechInvoke();
    ASSERT_TRUE(npc->IsFriendlyToPlayer());
    GameModel::NpcsSeePlayer = true;

    npc->GetDamage(0.1f, false);  // another NPC's hit changes nothing
    EXPECT_TRUE(npc->IsFriendlyToPlayer());
    // The same amount as the hit before it, so what ends the friendship is who dealt it, not how
    // much.
    npc->GetDamage(0.1f, true);
    EXPECT_FALSE(npc->IsFriendlyToPlayer());
    EXPECT_EQ(LogCount("Made Friend an Enemy"), 1);
    EXPECT_EQ(npc->_enemyHitZone->transform().LocalScale(), glm::vec3(4.27f, 5.f, 4.27f));
    EXPECT_EQ(npc->Target(), player->gameObject());

    GameModel::OnFriendlySpeechInvoke();
    EXPECT_TRUE(npc->IsFriendlyToPlayer());
}

TEST_F(FriendshipTest, BubbleShowsAgainOnlyMoreThanTwoSecondsLater) {
    EnemyStickman* npc = Befriendable({0, 0, 10});
    GameModel::OnFriendlySpeechInvoke();
    const float shown = npc->lastFriendDisplayTime;
    EXPECT_EQ(shown, float(sf::Time::SceneTime()));
    Frames(120);  // exactly two seconds
    // Summed frame times may miss two seconds by a rounding error, so the last display is set to
    // exactly two seconds ago to test the limit itself.
    npc->lastFriendDisplayTime = float(sf::Time::SceneTime()) - 2.f;
    GameModel::OnFriendlySpeechInvoke();
    // Unchanged, so the bubble was not shown: a gap of exactly 2 is not enough. One more frame
    // makes it about 2.017, and the next speech stamps the current time.
    EXPECT_EQ(npc->lastFriendDisplayTime, float(sf::Time::SceneTime()) - 2.f);
    Frames(1);
    GameModel::OnFriendlySpeechInvoke();
    EXPECT_EQ(npc->lastFriendDisplayTime, float(sf::Time::SceneTime()));
}

TEST_F(FriendshipTest, DestroyedNpcNoLongerHearsTheSpeech) {
    EnemyStickman* npc = Befriendable({0, 0, 10});
    // Willing and only 10 away, it would be befriended if it were still subscribed, so an empty
    // log shows that it stopped listening.
    sf::SceneManager::Destroy(npc->gameObject());
    Frames(1);
    GameModel::OnFriendlySpeechInvoke();
    EXPECT_EQ(LogCount("Made Friend"), 0);
}

// ---- hits on the player ----

struct HitCase {
    const char* name;
    bool moving;
    bool headSeen;
    // Share of the full damage that gets through. The two cuts multiply: 0.3 for moving times 0.2
    // for hidden gives 0.06.
    float factor;
};

class PlayerHitTest : public NpcTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PlayerHitTest, DamageIsCutForAMovingPlayerAndAHiddenHead) {
    const HitCase& c = GetParam();
    sf::CharacterMover* player = Player({0, 0, 0});
    EnemyStickman* npc = Npc("Game/EnemyRed", {0, 0, 10});
    npc->_weapon = WeaponTypes::M16;
    npc->HoldStill();  // hold still: only the hit under test lands
    // From behind the player the camera faces either towards the NPC at z 10 or the opposite way.
    CameraAt({0, 1.5f, -4}, c.headSeen ? glm::vec3(0, 1.5f, 10) : glm::vec3(0, 1.5f, -20));
    Frames(1);
    ASSERT_TRUE(npc->TargetIsPlayer());
    ASSERT_EQ(npc->Target(), player->gameObject());
    // Done right before the hit with no frame between, so the player still counts as moving when
    // the damage is worked out.
    if (c.moving) player->Move({0.1f, 0, 0});  // 6 m/s over a 1/60 s frame

    const float before = GameModel::Health();
    npc->CauseDamage();
    // Damage is a rate scaled by the frame time: at 1/60 s the full hit is 0.022, and 0.00132 when
    // moving and hidden. The tolerance is far below the gaps between the cases.
    EXPECT_NEAR(before - GameModel::Health(), 1.32f * c.factor * sf::Time::DeltaTime(), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerHitTest,
                         ::testing::Values(HitCase{"StillAndSeen", false, true, 1.f},
                                           HitCase{"Moving", true, true, 0.3f},
                                           HitCase{"HeadHidden", false, false, 0.2f},
                                           HitCase{"MovingAndHidden", true, false, 0.06f}),
                         [](const auto& info) { return std::string(info.param.name); });

int hitsTaken = 0;
// Adds 1 for an attack and 0 otherwise, so other damage notices do not count as hits.
void CountHit(bool attack) { hitsTaken += attack; }

struct FireCase {
    const char* name;
    WeaponTypes weapon;
    int minHits, maxHits;  // in one second of shooting
};

class FireRateTest : public NpcTest, public ::testing::WithParamInterface<FireCase> {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        hitsTaken = 0;
        GameModel::OnGetDamage.Add(&CountHit);
    }
    void TearDown() override {
        GameModel::OnGetDamage.Remove(&CountHit);
        NpcTest::TearDown();
    }
};

TEST_P(FireRateTest, SemiAutomaticGunsHitOncePerShotAndAutomaticOnesEveryFewHundredths) {
    const FireCase& c = GetParam();
    Ground();
    Player({0, 0, 0});
    GameModel::NpcsSeePlayer = true;
    EnemyStickman* npc = Npc("Game/EnemyRed", {0, 0, 20});
    npc->_weapon = c.weapon;
    // Fixed so that the NPC, starting at 20, has to run closer before it may fire; the check on 12
    // below leaves some slack over this radius.
    npc->_playerRadiusShoot = 10.f;
    bool shooting = false;
    // Gives it up to six seconds and stops at the first frame of shooting.
    for (int i = 0; i < 6 * 60 && !shooting; ++i) {
        Frames(1);
        shooting = npc->StateName() == "Shoot";
    }
    ASSERT_TRUE(shooting) << "it should have run up to the player and opened fire";
    EXPECT_LE(glm::distance(npc->transform().Position(), glm::vec3(0)), 12.f);
    // Drops hits from the approach, so the count covers exactly the next 60 frames, one second.
    hitsTaken = 0;
    Frames(60);
    EXPECT_EQ(npc->StateName(), "Shoot");
    EXPECT_GE(hitsTaken, c.minHits);
    EXPECT_LE(hitsTaken, c.maxHits);
}

// 28 to 31 hits in 60 frames is about one every second frame for the automatic gun, against a
// handful for the others.
INSTANTIATE_TEST_SUITE_P(Cases, FireRateTest,
                         ::testing::Values(FireCase{"Pistol", WeaponTypes::Pistol1, 2, 4},
                                           FireCase{"Shotgun", WeaponTypes::Shotgun, 1, 4},
                                           FireCase{"MachineGun", WeaponTypes::M16, 28, 31}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, SightIsBlockedByAWallEvenWhenTheWallHangsUnderAParent) {
    sf::CharacterMover* player = Player({0, 0, 0});
    EnemyStickman* npc = Npc("Game/EnemyRed", {0, 0, 10});
    npc->HoldStill();
    auto* world = sf::SceneManager::CreateGameObject("World");
    auto* wall = sf::SceneManager::CreateGameObject("Wall", &world->transform());
    wall->transform().SetPosition({0, 1, 5});
    // Centred halfway to the NPC and 4 wide and high, it covers the line between the two. The
    // parent has no collider, so the sight check has to cope with hitting a child object.
    wall->AddComponent<sf::BoxCollider>()->SetSize({4, 4, 0.5f});
    // Starts above zero so that the reset by a blocked view can be seen.
    npc->_timeSeeingPlayer = 1.f;
    npc->UpdateCanSeeTarget();
    EXPECT_FALSE(npc->CanSeeTarget());
    EXPECT_EQ(npc->_timeSeeingPlayer, 0.f);

    sf::SceneManager::Destroy(wall);
    Frames(1);
    npc->UpdateCanSeeTarget();
    EXPECT_TRUE(npc->CanSeeTarget());
    // Exactly one frame's worth: the time restarted from zero and was added to by the direct call
    // alone.
    EXPECT_FLOAT_EQ(npc->_timeSeeingPlayer, sf::Time::DeltaTime());
    EXPECT_EQ(npc->Target(), player->gameObject());
}

TEST_F(NpcTest, UnarmedHitOnAnNpcDealsASmallRandomAmount) {
    EnemyStickman* shooter = Npc("Game/EnemyBlue", {0, 0, 0});  // no player: unarmed, idle
    EnemyStickman* victim = Npc("Game/EnemyRed", {0, 0, 5});
    EXPECT_EQ(shooter->Weapon(), WeaponTypes::None);
    EXPECT_EQ(shooter->StateName(), "Idle");
    Frames(1);  // the idle NPC without a target looks for one
    ASSERT_EQ(shooter->TargetEnemyBase(), victim);
    // Read after the frame that finds the target, so the difference holds just the one direct
    // call.
    const float before = victim->Health();
    shooter->CauseDamage();
    const float dealt = before - victim->Health();
    EXPECT_GT(dealt, 0.f);
    // The amount is random, so only its range is checked: above zero and at most 0.1 per second,
    // about 0.0017 in a 1/60 s frame.
    EXPECT_LE(dealt, 0.1f * sf::Time::DeltaTime());
}

}  // namespace
