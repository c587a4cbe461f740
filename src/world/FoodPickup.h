#pragma once
// FoodPickup: a burger or a pizza. Eating fills the food bar by 0.5 to 0.9 (the bar tops out at
// 1) and what a meal brings beyond a full bar goes into health. The zombie player cannot eat.

#include "world/Pickup.h"

class FoodPickup : public Pickup {
    SF_COMPONENT(FoodPickup)
protected:
    void Take(bool isPlayer) override;
};
