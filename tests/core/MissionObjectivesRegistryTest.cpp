/*
 * Checks how missions are chosen and how deeds advance them. The first tests ask the registry for
 * fixed and drawn missions, reseeding the random source so that the draws repeat. The later ones
 * place objectives in GameModel, report kills or pickups to the registry, and read the matching
 * entries of ObjectivesCounters. Objectives, counters and the mission number are shared through
 * GameModel, so each case sets what it needs before it acts.
 */
#include "CoreFixture.h"

#include "core/GameModel.h"
#include "core/MissionObjectivesRegistry.h"
#include "platform/time/Random.h"

#include <map>
#include <set>
#include <utility>

namespace {

class MissionObjectivesTest : public sftest::CoreTest {};

using D = DinosaurTypes;

TEST_F(MissionObjectivesTest, TheSevenFixedMissions) {
    // The index in this array is the mission number, counted from 0. The constructor overload
    // picks the objective type: a dinosaur kind makes a kill objective, a loot item a collect
    // objective.
    const Mission fixed[] = {
        {MissionObjective(D::Velociraptor, 2)},
        {MissionObjective(LootItemTypes::Coin, 5)},
        {MissionObjective(D::Spino, 4)},
        {MissionObjective(LootItemTypes::Food, 6)},
        {MissionObjective(D::Velociraptor, 7), MissionObjective(LootItemTypes::Coin, 12)},
        {MissionObjective(D::Trex, 4)},
        {MissionObjective(D::SpinoGuns, 8), MissionObjective(LootItemTypes::Coin, 22)},
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(MissionObjectivesRegistry::GetCurrentMission(i), fixed[i]) << "mission " << i;
    EXPECT_EQ(fixed[3][0].ObjectiveType, ObjectiveTypes::CollectFood);
    EXPECT_EQ(fixed[1][0].ObjectiveType, ObjectiveTypes::CollectCoins);
    EXPECT_EQ(MissionObjectivesRegistry::DinoNames.at(D::TrexVeryLarge), "Very Large T-Rex");
    EXPECT_EQ(MissionObjectivesRegistry::DinoNames.at(D::SpinoGuns), "Guns Spino");
    // A damaged store's negative mission number gets the first mission instead of indexing
    // before the list.
    EXPECT_EQ(MissionObjectivesRegistry::GetCurrentMission(-3), fixed[0]);
}

// Mission 7 is the first drawn one: one kill objective, or a kill then a collect objective.
TEST_F(MissionObjectivesTest, MissionsFromSevenOnAreDrawn) {
    std::set<size_t> sizes;
    // One seed yields one mission, so many seeds are needed to see both sizes. Seeding before each
    // draw makes a failure repeatable.
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        sf::Random::Seed(seed);
        Mission m = MissionObjectivesRegistry::GetCurrentMission(7);
        sizes.insert(m.size());
        ASSERT_TRUE(m[0].ObjectiveType == ObjectiveTypes::KillDinosaurs || m[0].ObjectiveType == ObjectiveTypes::KillStickmen);
        if (m.size() == 2) {
            ASSERT_TRUE(m[1].ObjectiveType == ObjectiveTypes::CollectCoins || m[1].ObjectiveType == ObjectiveTypes::CollectFood);
        }
    }
    EXPECT_EQ(sizes, (std::set<size_t>{1, 2}));
}

// The counts of drawn objectives grow with the mission number: stickmen from 31 on, food from 26.
TEST_F(MissionObjectivesTest, RandomCountRangesChangeAtTheirMissionNumbers) {
    struct Case {
        int missionNumber;
        ObjectiveTypes type;
        int min, max;
        bool bothEndsReached;  // small ranges show their ends within the draws
    };
    // Neighbouring mission numbers pin the step between ranges: at mission 30 a stickman count
    // lies in 3 to 7, at 31 in 7 to 14. Both ends are inclusive.
    const Case cases[] = {
        {30, ObjectiveTypes::KillStickmen, 3, 7, true},
        {31, ObjectiveTypes::KillStickmen, 7, 14, true},
        {0, ObjectiveTypes::KillDinosaurs, 6, 29, true},
        {0, ObjectiveTypes::CollectCoins, 6, 29, true},
        {25, ObjectiveTypes::CollectFood, 35, 129, false},
        {26, ObjectiveTypes::CollectFood, 35, 429, false},
    };
    for (const auto& c : cases) {
        // The draw functions take no argument, so the mission number reaches them through the
        // model and must be set before drawing.
        GameModel::SetMissionNumber(c.missionNumber);
        // Each case restarts from the same seed, so its draws do not depend on the cases before
        // it.
        sf::Random::Seed(77);
        std::set<int> counts;
        for (int i = 0; i < 3000; ++i) {
            bool kill = c.type == ObjectiveTypes::KillStickmen || c.type == ObjectiveTypes::KillDinosaurs;
            MissionObjective o = kill ? MissionObjectivesRegistry::GetRandomMissionKill()
                                      : MissionObjectivesRegistry::GetRandomMissionCollect();
            // A kill draw may give stickmen or dinosaurs, and a collect draw coins or food. Counts
            // of the other type are left out because they follow their own range.
            if (o.ObjectiveType == c.type) counts.insert(o.Count);
        }
        // Stops here when nothing matched, since the lines below dereference the ends of the set.
        // The set is sorted, so begin is the smallest count and rbegin the largest.
        ASSERT_FALSE(counts.empty());
        EXPECT_GE(*counts.begin(), c.min) << "mission " << c.missionNumber;
        EXPECT_LE(*counts.rbegin(), c.max) << "mission " << c.missionNumber;
        if (c.bothEndsReached) {
            EXPECT_EQ(*counts.begin(), c.min) << "mission " << c.missionNumber;
            EXPECT_EQ(*counts.rbegin(), c.max) << "mission " << c.missionNumber;
        } else {
            // For mission 26 the midpoint is (35 + 429) / 2 = 232, which lies above 129, the top
            // of the mission 25 range. Passing therefore shows that the wider range is in use.
            EXPECT_GT(*counts.rbegin(), (c.min + c.max) / 2) << "the range reaches its upper half";
        }
    }
}

// The last check asks for a factor of 1.6 rather than 2, which leaves room for the scatter of
// random draws.
TEST_F(MissionObjectivesTest, DrawnKillKindsAreNeverNoneAndVelociraptorComesTwiceAsOften) {
    sf::Random::Seed(5);
    std::map<D, int> kinds;
    for (int i = 0; i < 6000; ++i) {
        MissionObjective o = MissionObjectivesRegistry::GetRandomMissionKill();
        if (o.ObjectiveType == ObjectiveTypes::KillDinosaurs) ++kinds[o.DinosaurType];
    }
    // count() does not insert a missing key, while operator[] does. The checks on presence and
    // size therefore come before the map is indexed for the comparison.
    EXPECT_EQ(kinds.count(D::None), 0u);
    EXPECT_EQ(kinds.size(), 11u);  // every other kind comes up
    // About 500 per kind and 1000 for Velociraptor out of ~3000 kind objectives.
    EXPECT_GT(kinds[D::Velociraptor], 1.6 * kinds[D::Trex]);
}

// A kill counts for its own kind and for the family kinds below, and for nothing else.
TEST_F(MissionObjectivesTest, KillsCountForTheirKindAndItsFamilyOnly) {
    // Each pair is killed kind, then wanted kind, and the order matters: a TrexLarge kill advances
    // a Trex objective, but a Trex kill does not advance a TrexLarge one.
    const std::set<std::pair<D, D>> family = {
        {D::TrexLarge, D::Trex}, {D::TrexLarge, D::TrexVeryLarge}, {D::TrexLarge, D::TrexGuns},
        {D::TrexVeryLarge, D::Trex}, {D::TrexGuns, D::Trex}, {D::VelociraptorGuns, D::Velociraptor},
        {D::SpinoGuns, D::Spino},
    };
    for (int killed = 0; killed < DinosaurTypesCount; ++killed) {
        for (int wanted = 1; wanted < DinosaurTypesCount; ++wanted) {
            D k = D(killed), w = D(wanted);
            // Objective and counters are replaced for every pair, so the expected value is 0 or 1
            // and no progress carries over.
            GameModel::MissionObjectives = {MissionObjective(w, 4)};
            GameModel::ObjectivesCounters = {0, 0};
            MissionObjectivesRegistry::OnObjectiveEvent(k);
            int expected = (k == w || family.count({k, w})) ? 1 : 0;
            EXPECT_EQ(GameModel::ObjectivesCounters[0], expected)
                << sf::EnumToString(k) << " killed, objective " << sf::EnumToString(w);
        }
    }
}

TEST_F(MissionObjectivesTest, EachDeedCountsOnlyForObjectivesOfItsType) {
    struct Case {
        const char* deed;
        // A plain function pointer is enough, because static member functions fit it directly and
        // lambdas without captures convert to it.
        void (*act)();
        std::vector<int> counters;  // against the mission below
    };
    // Objective 0 kills T-Rexes, objective 1 collects coins.
    const Case cases[] = {
        {"coin", &MissionObjectivesRegistry::OnObjectiveEventCoin, {0, 1}},
        {"food", &MissionObjectivesRegistry::OnObjectiveEventFood, {0, 0}},
        {"stickman", &MissionObjectivesRegistry::OnObjectiveEventKillStickman, {0, 0}},
        {"large T-Rex", [] { MissionObjectivesRegistry::ReportKill(true, D::TrexLarge); }, {1, 0}},
        {"unmarked kill", [] { MissionObjectivesRegistry::ReportKill(false, D::Trex); }, {0, 0}},
    };
    for (const auto& c : cases) {
        GameModel::MissionObjectives = {MissionObjective(D::Trex, 4), MissionObjective(LootItemTypes::Coin, 5)};
        GameModel::ObjectivesCounters = {0, 0};
        c.act();
        EXPECT_EQ(GameModel::ObjectivesCounters, c.counters) << c.deed;
    }
    // Both objectives of one type count the same deed.
    GameModel::MissionObjectives = {MissionObjective(3), MissionObjective(5)};
    // Objectives built from a bare count advance on a kill reported with false, the kind of report
    // that left the T-Rex objective at 0 in the table. One report raises both counters.
    GameModel::ObjectivesCounters = {0, 0};
    MissionObjectivesRegistry::ReportKill(false, D::None);
    EXPECT_EQ(GameModel::ObjectivesCounters, (std::vector<int>{1, 1}));
}

TEST_F(MissionObjectivesTest, CountersRunPastTheCountAndBothObjectivesMustBeMet) {
    GameModel::SetMissionNumber(1);  // 5 coins
    // StartGame takes the objectives from the stored mission number and clears the counters, so
    // the number has to be set first.
    GameModel::StartGame();
    // Seven coins against a goal of five: the counter is not capped at the goal, and completion
    // still holds once it is passed.
    for (int i = 0; i < 7; ++i) MissionObjectivesRegistry::OnObjectiveEventCoin();
    EXPECT_EQ(GameModel::ObjectivesCounters[0], 7);
    EXPECT_TRUE(GameModel::CheckMissionComplete());

    GameModel::SetMissionNumber(4);  // 7 raptors and 12 coins
    GameModel::StartGame();
    for (int i = 0; i < 12; ++i) MissionObjectivesRegistry::OnObjectiveEventCoin();
    // The coins are already met, but six raptor kills are one short of seven. The VelociraptorGuns
    // kills count through the family rule, and the plain Velociraptor kill below completes the
    // mission.
    for (int i = 0; i < 6; ++i) MissionObjectivesRegistry::OnObjectiveEvent(D::VelociraptorGuns);
    EXPECT_FALSE(GameModel::CheckMissionComplete());
    MissionObjectivesRegistry::OnObjectiveEvent(D::Velociraptor);
    EXPECT_TRUE(GameModel::CheckMissionComplete());

    // Dying before the victory: the same mission, progress from 0.
    GameModel::StartGame();
    EXPECT_EQ(GameModel::ObjectivesCounters, (std::vector<int>{0, 0}));
    EXPECT_FALSE(GameModel::CheckMissionComplete());
}

}  // namespace
