/*
 * Supplies the objectives of a mission and advances their counters as the player does matching
 * deeds. Low mission numbers come from a fixed list, and numbers past its end get randomly drawn
 * objectives. Reported kills, coins and food are compared with the model's current objectives, and
 * matching ones add to the counter at the same index. Objectives and counters live in GameModel;
 * only the mission list and the display names are kept here.
 */
#include "core/MissionObjectivesRegistry.h"

#include "core/GameModel.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/time/Random.h"

#include <functional>

void MissionObjectivesRegistry::Init() {
    using D = DinosaurTypes;
    // The position is the mission number, counted from 0, so inserting an entry shifts all later
    // missions. Seven entries cover missions 0 to 6.
    Missions = {
        {MissionObjective(D::Velociraptor, 2)},
        {MissionObjective(LootItemTypes::Coin, 5)},
        {MissionObjective(D::Spino, 4)},
        {MissionObjective(LootItemTypes::Food, 6)},
        {MissionObjective(D::Velociraptor, 7), MissionObjective(LootItemTypes::Coin, 12)},
        {MissionObjective(D::Trex, 4)},
        {MissionObjective(D::SpinoGuns, 8), MissionObjective(LootItemTypes::Coin, 22)},
    };
    DinoNames = {
        {D::None, "None"},
        {D::Velociraptor, "Velociraptor"},
        {D::Trex, "T-Rex"},
        {D::Comp, "Comp"},
        {D::Spino, "Spino"},
        {D::Ovi, "Ovi"},
        {D::TrexLarge, "Large T-Rex"},
        {D::TrexVeryLarge, "Very Large T-Rex"},
        {D::VelociraptorGuns, "Guns Velociraptor"},
        {D::TricGuns, "Guns Tric"},
        {D::TrexGuns, "Guns T-Rex"},
        {D::SpinoGuns, "Guns Spino"},
    };
}

// Loads the tables on first use. From mission 7 on the result is drawn afresh on each call, either
// one kill objective or a kill and a collect objective, so a caller must keep what it got: asking
// twice may give two different missions.
Mission MissionObjectivesRegistry::GetCurrentMission(int missionIndex) {
    if (Missions.empty()) Init();
    // A damaged store may hold a negative mission number; it would index before the list.
    if (missionIndex < 0) missionIndex = 0;
    if (missionIndex < int(Missions.size())) return Missions[size_t(missionIndex)];
    if (sf::Random::Value() > 0.5f) return {GetRandomMissionKill()};
    // Two draws in a fixed order, so a seeded run repeats its missions.
    MissionObjective kill = GetRandomMissionKill();
    MissionObjective collect = GetRandomMissionCollect();
    return {kill, collect};
}

MissionObjective MissionObjectivesRegistry::GetRandomMissionKill() {
    if (sf::Random::Value() > 0.5f) {
        // The range depends on the stored mission number, not on the index given to
        // GetCurrentMission. Mission 30 still draws from the smaller range.
        int count = GameModel::MissionNumber() <= 30 ? sf::Random::Range(3, 7) : sf::Random::Range(7, 14);
        return MissionObjective(count);
    }
    // Index 0 would be None, which no objective asks for; it doubles Velociraptor's chance instead.
    int index = sf::Random::Range(0, DinosaurTypesCount - 1);
    auto kind = index <= 1 ? DinosaurTypes::Velociraptor : static_cast<DinosaurTypes>(index);
    int count = sf::Random::Range(6, 29);
    return MissionObjective(kind, count);
}

MissionObjective MissionObjectivesRegistry::GetRandomMissionCollect() {
    if (sf::Random::Value() > 0.5f) return MissionObjective(LootItemTypes::Coin, sf::Random::Range(6, 29));
    // Only food grows with progress, after mission 25; the coin range above stays the same
    // throughout.
    int count = GameModel::MissionNumber() <= 25 ? sf::Random::Range(35, 129) : sf::Random::Range(35, 429);
    return MissionObjective(LootItemTypes::Food, count);
}

// Uses the enum's own name, not the display text from DinoNames, so renaming an enumerator changes
// the path.
std::string MissionObjectivesRegistry::KindMaterial(DinosaurTypes kind) { return "Kinds/" + sf::EnumToString(kind); }

// The relation runs one way: killing a VelociraptorGuns counts for a Velociraptor objective, but
// killing a Velociraptor does not count for a VelociraptorGuns one. Kinds without a case count
// only for themselves.
bool MissionObjectivesRegistry::KillCountsFor(DinosaurTypes killed, DinosaurTypes objectiveKind) {
    using D = DinosaurTypes;
    if (killed == objectiveKind) return true;
    switch (killed) {
    case D::TrexLarge: return objectiveKind == D::Trex || objectiveKind == D::TrexVeryLarge || objectiveKind == D::TrexGuns;
    case D::TrexVeryLarge:
    case D::TrexGuns: return objectiveKind == D::Trex;
    case D::VelociraptorGuns: return objectiveKind == D::Velociraptor;
    case D::SpinoGuns: return objectiveKind == D::Spino;
    default: return false;
    }
}

namespace {
// Adds 1 to counter i for every objective i of the current mission that the deed matches.
// Counters are not capped: a deed past the count still counts.
void Count(const std::function<bool(const MissionObjective&)>& matches) {
    auto& objectives = GameModel::MissionObjectives;
    auto& counters = GameModel::ObjectivesCounters;
    // Stops at the shorter list, so nothing is counted before a match has set up the counters. The
    // loop does not end at the first match: one deed advances both objectives if both fit.
    for (size_t i = 0; i < objectives.size() && i < counters.size(); ++i)
        if (matches(objectives[i])) counters[i] = GameModel::CountUp(counters[i]);
}
}  // namespace

void MissionObjectivesRegistry::OnObjectiveEvent(DinosaurTypes dinoType) {
    Count([dinoType](const MissionObjective& o) {
        return o.ObjectiveType == ObjectiveTypes::KillDinosaurs && KillCountsFor(dinoType, o.DinosaurType);
    });
}

void MissionObjectivesRegistry::OnObjectiveEventKillStickman() {
    Count([](const MissionObjective& o) { return o.ObjectiveType == ObjectiveTypes::KillStickmen; });
}

void MissionObjectivesRegistry::OnObjectiveEventCoin() {
    Count([](const MissionObjective& o) { return o.ObjectiveType == ObjectiveTypes::CollectCoins; });
}

void MissionObjectivesRegistry::OnObjectiveEventFood() {
    Count([](const MissionObjective& o) { return o.ObjectiveType == ObjectiveTypes::CollectFood; });
}

// An unmarked victim counts as a stickman and its dinoType is ignored. A kill takes one path or
// the other, never both.
void MissionObjectivesRegistry::ReportKill(bool markedWithKind, DinosaurTypes dinoType) {
    if (markedWithKind) OnObjectiveEvent(dinoType);
    else OnObjectiveEventKillStickman();
}

void MissionObjectivesRegistry::ResetStaticState() {
    // An empty list is what makes the next GetCurrentMission run Init, which refills both tables.
    Missions.clear();
    DinoNames.clear();
}
