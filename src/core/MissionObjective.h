#pragma once
// MissionObjective: one deed of a mission and how many times it must be done - kill NPCs of a
// variant kind, kill stickmen, collect coins or eat food.

#include "core/GameEnums.h"

enum class ObjectiveTypes : int { KillDinosaurs = 0, KillStickmen = 1, CollectCoins = 2, CollectFood = 3 };

SF_ENUM_NAMES(ObjectiveTypes, {"KillDinosaurs", ObjectiveTypes::KillDinosaurs},
              {"KillStickmen", ObjectiveTypes::KillStickmen}, {"CollectCoins", ObjectiveTypes::CollectCoins},
              {"CollectFood", ObjectiveTypes::CollectFood});

class MissionObjective {
public:
    /// Kill `count` NPCs of the variant kind.
    MissionObjective(DinosaurTypes dinosaurType, int count);
    /// Collect `count` of the loot: food for Food, coins for Coin.
    MissionObjective(LootItemTypes lootType, int count);
    /// Kill `count` stickmen.
    explicit MissionObjective(int count);

    ObjectiveTypes ObjectiveType = ObjectiveTypes::KillStickmen;
    /// The kind to kill; only meaningful for KillDinosaurs.
    DinosaurTypes DinosaurType = DinosaurTypes::None;
    int Count = 0;

    bool operator==(const MissionObjective&) const = default;
};
