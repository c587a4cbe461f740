#include "core/MissionObjective.h"

MissionObjective::MissionObjective(DinosaurTypes dinosaurType, int count)
    : ObjectiveType(ObjectiveTypes::KillDinosaurs), DinosaurType(dinosaurType), Count(count) {}

MissionObjective::MissionObjective(LootItemTypes lootType, int count)
    // Only Food makes a food objective; every other loot kind collects coins.
    : ObjectiveType(lootType == LootItemTypes::Food ? ObjectiveTypes::CollectFood : ObjectiveTypes::CollectCoins),
      Count(count) {}

MissionObjective::MissionObjective(int count) : ObjectiveType(ObjectiveTypes::KillStickmen), Count(count) {}
