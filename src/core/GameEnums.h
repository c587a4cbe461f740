#pragma once
// The game's shared enumerations of characters, blood, food and loot. Their numbers are fixed
// (content and the settings store may hold them); their names are content too: the arena spawns
// "Game/Enemy" + a DinosaurTypes name and the food spawner "Game/FoodPickups/Pickup" + a FoodTypes name.

#include "platform/reflect/FieldCodec.h"

/// The NPC variant kinds; also the kinds that kill objectives name.
enum class DinosaurTypes : int {
    None = 0,
    Velociraptor = 1,
    Trex = 2,
    Comp = 3,
    Spino = 4,
    Ovi = 5,
    TrexLarge = 6,
    TrexVeryLarge = 7,
    VelociraptorGuns = 8,
    TricGuns = 9,
    TrexGuns = 10,
    SpinoGuns = 11,
};
/// How many DinosaurTypes values there are: the range of a random kind.
inline constexpr int DinosaurTypesCount = 12;

/// An NPC's hit impact: blood, zombie blood, or a plain bullet impact for None.
enum class BloodType : int { None = 0, RedBlood = 1, ZombieBlood = 2 };

enum class FoodTypes : int { Burger = 0, Pizza = 1 };

/// Loot kinds; a collect objective built from one collects food or coins.
enum class LootItemTypes : int { None = 0, Food = 1, Coin = 2 };

SF_ENUM_NAMES(DinosaurTypes, {"None", DinosaurTypes::None}, {"Velociraptor", DinosaurTypes::Velociraptor},
              {"Trex", DinosaurTypes::Trex}, {"Comp", DinosaurTypes::Comp}, {"Spino", DinosaurTypes::Spino},
              {"Ovi", DinosaurTypes::Ovi}, {"TrexLarge", DinosaurTypes::TrexLarge},
              {"TrexVeryLarge", DinosaurTypes::TrexVeryLarge}, {"VelociraptorGuns", DinosaurTypes::VelociraptorGuns},
              {"TricGuns", DinosaurTypes::TricGuns}, {"TrexGuns", DinosaurTypes::TrexGuns},
              {"SpinoGuns", DinosaurTypes::SpinoGuns});
SF_ENUM_NAMES(BloodType, {"None", BloodType::None}, {"RedBlood", BloodType::RedBlood},
              {"ZombieBlood", BloodType::ZombieBlood});
SF_ENUM_NAMES(FoodTypes, {"Burger", FoodTypes::Burger}, {"Pizza", FoodTypes::Pizza});
SF_ENUM_NAMES(LootItemTypes, {"None", LootItemTypes::None}, {"Food", LootItemTypes::Food}, {"Coin", LootItemTypes::Coin});
