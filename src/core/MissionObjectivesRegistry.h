#pragma once
// MissionObjectivesRegistry: the arena's numbered missions. The first seven are fixed; every later
// one is drawn at random (counts grow with the mission number). It also counts the player's deeds
// against the current mission, whose objectives and counters live in GameModel.

#include "core/MissionObjective.h"

#include <map>
#include <string>
#include <vector>

using Mission = std::vector<MissionObjective>;

class MissionObjectivesRegistry {
public:
    /// The fixed missions, index = mission number. Empty until Init.
    static inline std::vector<Mission> Missions;
    /// Display name of each variant kind ("T-Rex", "Guns Spino", ...). Empty until Init.
    static inline std::map<DinosaurTypes, std::string> DinoNames;

    /// Builds the fixed missions and the names anew (same content every time).
    static void Init();
    /// The fixed mission for a number below 7, else a freshly drawn random one.
    static Mission GetCurrentMission(int missionIndex);
    static MissionObjective GetRandomMissionKill();
    static MissionObjective GetRandomMissionCollect();

    /// The player killed an NPC marked with this variant kind (family kinds count too).
    static void OnObjectiveEvent(DinosaurTypes dinoType);
    /// The player killed a stickman not marked with a kind.
    static void OnObjectiveEventKillStickman();
    static void OnObjectiveEventCoin();
    static void OnObjectiveEventFood();
    /// A kill by the player as the NPC kinds report it: a kind kill when the NPC is marked with
    /// a variant kind, a stickman kill otherwise.
    static void ReportKill(bool markedWithKind, DinosaurTypes dinoType);

    /// The material of a kind's colour, "Kinds/" + its name: its NPCs wear it and the mission
    /// panel shows it beside the kind's objectives, so the two always match.
    static std::string KindMaterial(DinosaurTypes kind);

    /// True when a kill of `killed` counts for an objective naming `objectiveKind`.
    static bool KillCountsFor(DinosaurTypes killed, DinosaurTypes objectiveKind);

    /// Back to the state at app start: no missions, no names.
    static void ResetStaticState();
};
