/*
 * Checks the rules of GameModel by calling it directly: health and food, experience, the start of
 * a match, events, counters, mission completion, teams, analytics lines and the reset of static
 * state. CoreTest resets the static state and installs an empty temporary store before each test,
 * and resets again afterwards, which also drops the handlers a test added. Random results are made
 * repeatable by seeding the generator first. Event handlers are lambdas without captures, so what
 * they record goes into static variables.
 */
#include "CoreFixture.h"

#include "core/GameModel.h"
#include "platform/log/Log.h"
#include "platform/time/Random.h"
#include "platform/trace/Trace.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

class GameModelTest : public sftest::CoreTest {};

// ---- health and food ----

struct BoundCase {
    const char* what;
    // Health before the act. The food rows do not depend on it, since SetFood replaces the value
    // it finds.
    float start;
    std::function<void()> act;
    float (*read)();
    float expected;
};

TEST_F(GameModelTest, HealthAndFoodAreCappedAtOneWithNoLowerBound) {
    const BoundCase cases[] = {
        {"AddHealth past full", 0.8f, [] { GameModel::AddHealth(0.5f); }, &GameModel::Health, 1.f},
        {"AddHealth below full", 0.3f, [] { GameModel::AddHealth(0.5f); }, &GameModel::Health, 0.8f},
        {"attack below zero", 0.2f, [] { GameModel::DecreaseHealthByAttack(0.5f); }, &GameModel::Health, -0.3f},
        {"starvation below zero", 0.f, [] { GameModel::DecreaseHealthByStarvation(0.25f); }, &GameModel::Health, -0.25f},
        {"quiet below zero", 0.1f, [] { GameModel::DecreaseHealthQuiet(0.4f); }, &GameModel::Health, -0.3f},
        {"Food above full", 0.f, [] { GameModel::SetFood(1.4f); }, &GameModel::Food, 1.f},
        {"Food below zero", 0.f, [] { GameModel::SetFood(-0.2f); }, &GameModel::Food, -0.2f},
    };
    for (const auto& c : cases) {
        GameModel::StartGame();  // health 1
        // StartGame leaves health at 1, so taking off 1 - start gives the wanted value: for a
        // start of 0.8 it takes off 0.2.
        GameModel::DecreaseHealthQuiet(1.f - c.start);
        c.act();
        EXPECT_FLOAT_EQ(c.read(), c.expected) << c.what;
    }
}

// The player controllers decide death in their OnGetDamage handler; the model must have lowered
// the health before it raises, and tell attack from starvation.
TEST_F(GameModelTest, DeathIsHealthStrictlyBelowZeroWhenTheDamageEventArrives) {
    struct Case {
        bool attack;
        float amount;
        bool dies;
    };
    // Health starts each case at 1, so losing 1 leaves exactly 0, which is still alive, while
    // losing 1.001 leaves about -0.001 and is death. Both kinds of damage follow the same limit.
    const Case cases[] = {{true, 1.f, false}, {true, 1.001f, true}, {false, 1.f, false}, {false, 1.5f, true}};
    static std::vector<std::pair<bool, bool>> seen;  // (attack, dead) per raise
    // Added once, before the loop: StartGame keeps the handlers, and adding it for each case would
    // record several entries per raise. Health is read inside the handler because the test is
    // about its value at that moment, not after the call returns.
    GameModel::OnGetDamage.Add(+[](bool attack) { seen.emplace_back(attack, GameModel::Health() < 0.f); });
    for (const auto& c : cases) {
        seen.clear();
        GameModel::StartGame();
        if (c.attack) GameModel::DecreaseHealthByAttack(c.amount);
        else GameModel::DecreaseHealthByStarvation(c.amount);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].first, c.attack);
        EXPECT_EQ(seen[0].second, c.dies) << "amount " << c.amount;
    }
}

TEST_F(GameModelTest, DecreaseHealthQuietRaisesNoEvent) {
    static int raised = 0;
    // A static local keeps its value when the test is repeated in one process, so the initialiser
    // alone would not be enough.
    raised = 0;
    auto count = +[] { ++raised; };
    // These three events share one type and can be walked in a loop; OnGetDamage passes a bool and
    // needs a handler of its own.
    for (auto* e : {&GameModel::OnHealthChanged, &GameModel::OnGameOver, &GameModel::OnKillEnemy}) e->Add(count);
    GameModel::OnGetDamage.Add(+[](bool) { ++raised; });
    // The handlers are already in place here, so the count of 0 at the end covers StartGame as
    // well as the quiet decrease.
    GameModel::StartGame();
    GameModel::DecreaseHealthQuiet(2.f);
    EXPECT_FLOAT_EQ(GameModel::Health(), -1.f);
    EXPECT_EQ(raised, 0);
}

// ---- experience ----

TEST_F(GameModelTest, AddPlayerXpAddsHalfADrawPerLevelAndLevelsUpPastOne) {
    struct Case {
        const char* what;
        int level;
        float xp;
        bool bigDraw;  // a draw that takes Xp past 1 at level 1 from 0.9 (r > 0.2)
        int levelAfter;
        bool xpReset;
    };
    const Case cases[] = {
        {"level 1 overflows", 1, 0.9f, true, 2, true},
        {"level 1 stays", 1, 0.9f, false, 1, false},
        {"level 3 scales the gain down", 3, 0.5f, true, 3, false},
        // A damaged store's level must not divide by zero or flip the sign of the gain.
        {"stored level 0 counts as 1", 0, 0.2f, true, 0, false},
        {"stored level -2 counts as 1", -2, 0.9f, true, -1, true},
    };
    // The gain is r * 0.5 / level. At level 1 from 0.9, a draw above 0.3 adds more than 0.15 and
    // passes 1, while a draw below 0.15 adds less than 0.075 and stays under 0.975. At level 3
    // from 0.5 even a draw of 0.9 adds only 0.15.
    const uint64_t big = sftest::SeedWhereFirstValue([](float r) { return r > 0.3f && r < 0.9f; });
    const uint64_t small = sftest::SeedWhereFirstValue([](float r) { return r > 0.01f && r < 0.15f; });
    for (const auto& c : cases) {
        GameModel::SetLevel(c.level);
        GameModel::SetXp(c.xp);
        uint64_t seed = c.bigDraw ? big : small;
        float r = sftest::FirstValueOf(seed);
        // FirstValueOf has used up the first draw, so the seed is set again to let AddPlayerXp
        // draw the same r.
        sf::Random::Seed(seed);
        GameModel::AddPlayerXp();
        // The level counts up from the stored number even where the gain treats it as 1, so -2
        // becomes -1.
        EXPECT_EQ(GameModel::Level(), c.levelAfter) << c.what;
        // A level-up sets Xp to 0 and does not carry the excess over. Otherwise the expected value
        // repeats the model's formula, with levels below 1 taken as 1.
        float expectedXp = c.xpReset ? 0.f : c.xp + r * 0.5f / float(std::max(c.level, 1));
        EXPECT_FLOAT_EQ(GameModel::Xp(), expectedXp) << c.what;
        EXPECT_TRUE(std::isfinite(GameModel::Xp())) << c.what;
    }
}

// ---- starting a match ----

TEST_F(GameModelTest, StartGameResetsTheLifeAndKeepsAReplayedMissionsObjectives) {
    GameModel::SetMissionNumber(12);  // a random mission
    GameModel::StartGame();
    const Mission first = GameModel::MissionObjectives;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(GameModel::LastMissionNumber, 12);

    // Each value that the next StartGame has to reset is first moved away from its starting value;
    // left alone, it would pass the checks below without any reset.
    GameModel::ObjectivesCounters = {3, 4};
    GameModel::ActiveWeapon = WeaponTypes::Uzi;
    GameModel::DecreaseHealthQuiet(0.7f);
    GameModel::SetFood(0.1f);
    GameModel::Kills = 5;
    GameModel::TimeSurvived = 40.f;
    GameModel::NewHighScore = true;
    GameModel::LastKillTimeByPlayer = 9.f;

    for (int i = 0; i < 5; ++i) sf::Random::Value();  // later draws would give another mission
    GameModel::StartGame();
    EXPECT_EQ(GameModel::MissionObjectives, first);
    EXPECT_EQ(GameModel::ObjectivesCounters, (std::vector<int>{0, 0}));
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::None);
    EXPECT_FLOAT_EQ(GameModel::Health(), 1.f);
    EXPECT_FLOAT_EQ(GameModel::Food(), 1.f);
    EXPECT_EQ(GameModel::Kills, 0);
    EXPECT_FLOAT_EQ(GameModel::TimeSurvived, 0.f);
    EXPECT_FALSE(GameModel::NewHighScore);
    EXPECT_FLOAT_EQ(GameModel::LastKillTimeByPlayer, 0.f);

    GameModel::SetMissionNumber(5);  // a victory moved the number on
    // The mission number now differs from LastMissionNumber, so the objectives are replaced
    // instead of kept. Mission 5 is a fixed one, four Trex, which lets the test name the result.
    GameModel::StartGame();
    EXPECT_EQ(GameModel::MissionObjectives, (Mission{MissionObjective(DinosaurTypes::Trex, 4)}));
    EXPECT_EQ(GameModel::LastMissionNumber, 5);
}

TEST_F(GameModelTest, FirstTeamMatchStartsUnderWayAndOneAfterAVictoryAtNil) {
    struct Case {
        const char* what;
        bool afterVictory;
    };
    for (const Case c : {Case{"first start after app start", false}, Case{"first start after a victory", true}}) {
        std::set<int> red, blue, clocks;
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            // Clears RedBlueScoreStartSet, so every seed gives a first start. Without the reset,
            // the second pass through the loop would keep the scores of the first.
            GameModel::ResetStaticState();
            sf::Random::Seed(seed);
            if (c.afterVictory) {
                // Kills and StickmenKilled get values other than 0, so that the check on
                // StickmenKilled below shows a real reset.
                GameModel::Kills = 3;
                GameModel::StickmenKilled = 7;
                GameModel::NewGame = true;  // what the victory screen leaves behind
            }
            GameModel::StartGame();
            ASSERT_TRUE(GameModel::RedBlueScoreStartSet);
            ASSERT_FALSE(GameModel::NewGame);
            ASSERT_EQ(GameModel::TeamCounts, std::vector<int>(10, 0));
            red.insert(GameModel::ScoreRed);
            blue.insert(GameModel::ScoreBlue);
            clocks.insert(int(GameModel::MatchTimer));
            // The set above stores the clock cut down to an int, which would hide a fraction, so
            // the float itself is compared with its floor.
            ASSERT_EQ(GameModel::MatchTimer, std::floor(GameModel::MatchTimer)) << "whole seconds";
            if (c.afterVictory) { ASSERT_EQ(GameModel::StickmenKilled, 0); }
        }
        for (const auto* scores : {&red, &blue}) {
            if (c.afterVictory) {
                EXPECT_EQ(*scores, std::set<int>{0}) << c.what;
            } else {
                // With 300 fixed seeds and only 14 possible scores from 3 to 16, both ends come
                // up, so the lowest and the highest score can be checked exactly.
                EXPECT_EQ(*scores->begin(), 3) << c.what;  // both ends are reachable
                EXPECT_EQ(*scores->rbegin(), 16) << c.what;
            }
        }
        // The clock has 437 possible values from 403 to 839, more than there are seeds, so only
        // the limits are checked and not that both ends are reached.
        EXPECT_GE(*clocks.begin(), 403) << c.what;
        EXPECT_LE(*clocks.rbegin(), 839) << c.what;
    }
}

TEST_F(GameModelTest, RestartInsideATeamMatchKeepsScoresClockAndStickmenKilled) {
    GameModel::StartGame();
    // 20 and 21 lie above the starting range of 3 to 16, so a fresh draw could not produce them by
    // chance.
    GameModel::ScoreRed = 20;
    GameModel::ScoreBlue = 21;
    GameModel::StickmenKilled = 4;
    GameModel::TeamCounts[1] = 3;
    float clock = GameModel::MatchTimer;
    // The first call set RedBlueScoreStartSet and left NewGame false, so this one counts as a new
    // life in the same match and keeps the match's own values.
    GameModel::StartGame();
    EXPECT_EQ(GameModel::ScoreRed, 20);
    EXPECT_EQ(GameModel::ScoreBlue, 21);
    EXPECT_EQ(GameModel::StickmenKilled, 4);
    EXPECT_EQ(GameModel::TeamCounts[1], 3);
    EXPECT_EQ(GameModel::MatchTimer, clock);
}

// ---- events ----

TEST_F(GameModelTest, CollectWeaponHandlersRunBeforeTheAmmunitionRefill) {
    struct Case {
        int team;
        WeaponTypes weapon;
        float ammoAfter;
    };
    const Case cases[] = {
        {1, WeaponTypes::M16, 400.f},
        {2, WeaponTypes::Shotgun, 40.f},
        {1, WeaponTypes::Pistol1, 0.f},
        {0, WeaponTypes::M16, 7.f},  // the zombie player keeps what it had
    };
    static std::vector<std::pair<WeaponTypes, float>> seen;
    GameModel::OnCollectWeapon.Add(+[](WeaponTypes w) { seen.emplace_back(w, GameModel::Ammo); });
    for (const auto& c : cases) {
        seen.clear();
        GameModel::PlayerTeam = c.team;
        // No refill in the table gives 7, so a handler that sees 7 ran before the refill, and a
        // final 7 for team 0 means that there was no refill.
        GameModel::Ammo = 7.f;
        GameModel::CollectWeaponInvoke(c.weapon);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].first, c.weapon);
        EXPECT_FLOAT_EQ(seen[0].second, 7.f) << "the handler saw the refilled ammunition";
        EXPECT_FLOAT_EQ(GameModel::Ammo, c.ammoAfter) << "team " << c.team;
    }
}

// Every raiser raises its own event and leaves a trace line named after it.
TEST_F(GameModelTest, EveryInvokeRaisesItsEventAndTracesIt) {
    struct Case {
        const char* name;
        GameModel::GameAction* event;
        void (*invoke)();
    };
    const Case cases[] = {
        {"OnHealthChanged", &GameModel::OnHealthChanged, &GameModel::OnHealthChangedInvoke},
        {"OnKillEnemy", &GameModel::OnKillEnemy, &GameModel::OnKillEnemyInvoke},
        {"OnGameOver", &GameModel::OnGameOver, &GameModel::OnGameOverInvoke},
        {"OnGameWin", &GameModel::OnGameWin, &GameModel::OnGameWinInvoke},
        {"OnKillStickman", &GameModel::OnKillStickman, &GameModel::OnKillStickmanInvoke},
        {"OnKillZombie", &GameModel::OnKillZombie, &GameModel::OnKillZombieInvoke},
        {"OnFriendlySpeech", &GameModel::OnFriendlySpeech, &GameModel::OnFriendlySpeechInvoke},
        {"OnCollectCoins", &GameModel::OnCollectCoins, &GameModel::OnCollectCoinsInvoke},
        {"OnCollectFood", &GameModel::OnCollectFood, &GameModel::OnCollectFoodInvoke},
    };
    // The trace goes into the temporary store's directory, which is removed together with the
    // store.
    std::string tracePath = (temp->Dir() / "trace.jsonl").string();
    ASSERT_TRUE(sf::Trace::Open(tracePath));
    static std::vector<const GameModel::GameAction*> raised;
    static const GameModel::GameAction* current = nullptr;
    // The events pass no argument, so the handler notes which event the loop is raising at the
    // time. An invoke that raised nothing, or also raised an event handled earlier, would change
    // the number of entries checked below.
    auto record = +[] { raised.push_back(current); };
    for (const auto& c : cases) {
        c.event->Add(record);
        current = c.event;
        c.invoke();
    }
    // These calls raise the two events that carry an argument, so they do not fit the table. They
    // add three event lines to the trace: an attack, a starvation and a weapon.
    GameModel::DecreaseHealthByAttack(0.1f);
    GameModel::DecreaseHealthByStarvation(0.1f);
    GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);
    // Closed before the file is read back, so that every line has been written out.
    sf::Trace::Close();

    ASSERT_EQ(raised.size(), std::size(cases));
    for (size_t i = 0; i < raised.size(); ++i) EXPECT_EQ(raised[i], cases[i].event) << cases[i].name;

    std::vector<nlohmann::json> events;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        // Lines of other types are passed over; only the events are counted and compared in order.
        if (j["type"] == "event") events.push_back(j);
    }
    ASSERT_EQ(events.size(), std::size(cases) + 3);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(events[i]["name"], cases[i].name);
    size_t n = std::size(cases);
    EXPECT_EQ(events[n]["name"], "OnGetDamage");
    EXPECT_EQ(events[n]["attack"], true);
    EXPECT_EQ(events[n + 1]["attack"], false);
    EXPECT_EQ(events[n + 2]["name"], "OnCollectWeapon");
    EXPECT_EQ(events[n + 2]["weaponType"], "Ak47");
}

TEST_F(GameModelTest, OnKillEnemyInvokeCountsTheKillWithoutHandlers) {
    // No handler has been added in this test, so the count comes from the invoke function itself:
    // two calls give 2.
    GameModel::OnKillEnemyInvoke();
    GameModel::OnKillEnemyInvoke();
    EXPECT_EQ(GameModel::Kills, 2);
    GameModel::OnKillStickmanInvoke();  // only OnKillEnemy counts
    EXPECT_EQ(GameModel::Kills, 2);
}

// Counters stop at the largest int instead of wrapping round to a negative count: a store
// another program wrote, or the console, may already have them there.
TEST_F(GameModelTest, CountersStopAtTheLargestIntInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        // setUp puts a counter at the largest int and deed tries to add one more. In the level
        // case Xp already stands at 1.5, so whatever is drawn the total is past 1 and a level-up
        // is due.
        std::function<void()> setUp, deed;
        std::function<int()> read;
    } cases[] = {
        {"a level-up from the last level", [] { GameModel::SetLevel(kMax); GameModel::SetXp(1.5f); },
         &GameModel::AddPlayerXp, &GameModel::Level},
        {"a kill", [] { GameModel::Kills = kMax; }, &GameModel::OnKillEnemyInvoke, [] { return GameModel::Kills; }},
        {"a team point", [] { GameModel::PlayerTeam = 1; GameModel::ScoreBlue = kMax; },
         &GameModel::AddScoreForPlayerTeam, [] { return GameModel::ScoreBlue; }},
        {"an objective's counter",
         [] {
             GameModel::MissionObjectives = {MissionObjective(10)};
             GameModel::ObjectivesCounters = {kMax};
         },
         &MissionObjectivesRegistry::OnObjectiveEventKillStickman, [] { return GameModel::ObjectivesCounters[0]; }},
    };
    for (auto& c : cases) {
        c.setUp();
        c.deed();
        EXPECT_EQ(c.read(), kMax) << c.what;
    }
}

// ---- rules ----

TEST_F(GameModelTest, MissionIsCompleteWhenEveryObjectiveReachedItsCount) {
    struct Case {
        Mission mission;
        std::vector<int> counters;
        bool complete;
    };
    // Objective i is held against counter i, and reaching its count or passing it is enough: 6
    // against five is complete, while 5 and 3 against five and four is not. A mission without
    // objectives is never complete, so an unset mission cannot be won.
    const MissionObjective five(LootItemTypes::Coin, 5), four(4);
    const Case cases[] = {
        {{five}, {5, 0}, true},
        {{five}, {4, 9}, false},  // one objective ignores the second counter
        {{five}, {6, 0}, true},
        {{five, four}, {5, 3}, false},
        {{five, four}, {4, 4}, false},
        {{five, four}, {5, 4}, true},
        {{}, {0, 0}, false},  // no mission yet
    };
    for (const auto& c : cases) {
        GameModel::MissionObjectives = c.mission;
        GameModel::ObjectivesCounters = c.counters;
        EXPECT_EQ(GameModel::CheckMissionComplete(), c.complete)
            << c.mission.size() << " objectives, counters " << c.counters[0] << "," << c.counters[1];
    }
}

TEST_F(GameModelTest, PlayerTeamScoreAndHostility) {
    struct Case {
        int team;
        int red, blue;
    };
    // Team 1 scores for blue and team 2 for red. Team 0, the zombie player, scores for neither
    // side.
    for (const Case c : {Case{1, 0, 1}, Case{2, 1, 0}, Case{0, 0, 0}}) {
        GameModel::ScoreRed = GameModel::ScoreBlue = 0;
        GameModel::PlayerTeam = c.team;
        GameModel::AddScoreForPlayerTeam();
        EXPECT_EQ(GameModel::ScoreRed, c.red) << "team " << c.team;
        EXPECT_EQ(GameModel::ScoreBlue, c.blue) << "team " << c.team;
    }
    // Teams are hostile when their numbers differ, which makes team 0 an enemy of the others too.
    EXPECT_FALSE(GameModel::IsEnemy(2, 2));
    EXPECT_TRUE(GameModel::IsEnemy(0, 1));
    EXPECT_TRUE(GameModel::IsEnemy(2, 1));
}

// ---- names and the analytics log ----

TEST_F(GameModelTest, AnalyticsLinesCarryVersionDifficultyAndEventName) {
    struct Case {
        bool easy;
        void (*log)(const std::string&);
        const char* event;
        const char* line;
    };
    // Wraps the call with parameters so that it fits the table's function pointer. The expected
    // line ends after the event name, which shows that the parameters are not written to the log.
    auto withParams = +[](const std::string& e) { GameModel::LogFlurryEventParams(e, {{"LaunchAppCount", "2"}}); };
    // The two spaces after v1.06 are both meant: VERSION itself ends in a space, and another one
    // comes before the bracket.
    const Case cases[] = {
        {false, &GameModel::LogFlurryEvent, "StartGame", "Log event = v1.06  ( Hard ) StartGame"},
        {true, &GameModel::LogFlurryEvent, "StartGame", "Log event = v1.06  ( Easy ) StartGame"},
        {false, withParams, "LaunchAppCount = ", "Log event = v1.06  ( Hard ) LaunchAppCount = "},
        {true, &GameModel::LogFlurryTimedEventStart, "GameProgress", "Log event start= v1.06  ( Easy ) GameProgress"},
        {false, &GameModel::LogFlurryTimedEventEnd, "GameProgress", "Log event end = v1.06  ( Hard ) GameProgress"},
    };
    for (const auto& c : cases) {
        GameModel::SetIsEasyMode(c.easy);
        // A new capture for each case, made after the mode is set, so that it holds only what the
        // logging call writes. Comparing the whole list also checks that exactly one line is
        // written.
        sf::LogCapture capture;
        c.log(c.event);
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{c.line});
    }
}

TEST_F(GameModelTest, VersionAndDifficultyNames) {
    EXPECT_EQ(GameModel::GameVersion(), "v1.06 GooglePlay");
    GameModel::IsAmazon = true;
    EXPECT_EQ(GameModel::GameVersion(), "v1.06 Amazon");
    // The store is empty at this point, so Hard is the difficulty of a player who has never chosen
    // one.
    EXPECT_EQ(GameModel::GetDifficultyName(), "Hard");
    GameModel::SetIsEasyMode(true);
    EXPECT_EQ(GameModel::GetDifficultyName(), "Easy");
}

// ---- run-wide state ----

TEST_F(GameModelTest, ResetStaticStateRestoresAppStartValuesButNotTheStore) {
    // Coins are kept in the store and have to survive the reset; the statics below are given
    // values other than those at app start and have to lose them.
    GameModel::SetCoins(9);
    GameModel::StartGame();
    GameModel::LevelIndex = 3;
    GameModel::PlayerTeam = 0;
    GameModel::VERSION = "x";
    GameModel::LoggedLaunchApp = true;
    GameModel::OnKillEnemy.Add(+[] {});
    WeaponsModel::Init();

    GameModel::ResetStaticState();
    EXPECT_EQ(GameModel::Coins(), 9);
    EXPECT_EQ(GameModel::LevelIndex, 10);
    EXPECT_EQ(GameModel::PlayerTeam, 1);
    // The space at the end belongs to the value: GameVersion appends the shop's name directly to
    // it.
    EXPECT_EQ(GameModel::VERSION, "v1.06 ");
    EXPECT_FALSE(GameModel::LoggedLaunchApp);
    EXPECT_FALSE(GameModel::RedBlueScoreStartSet);
    EXPECT_EQ(GameModel::LastMissionNumber, -1);
    // Health is 0 after a reset and becomes 1 only with StartGame, so a test that needs a living
    // player has to start a game first.
    EXPECT_FLOAT_EQ(GameModel::Health(), 0.f);
    EXPECT_TRUE(GameModel::MissionObjectives.empty());
    EXPECT_TRUE(GameModel::ObjectivesCounters.empty());
    EXPECT_TRUE(GameModel::TeamCounts.empty());
    EXPECT_EQ(GameModel::OnKillEnemy.Count(), 0u);
    EXPECT_FALSE(WeaponsModel::IsInited());
    EXPECT_TRUE(MissionObjectivesRegistry::Missions.empty());
}

}  // namespace
