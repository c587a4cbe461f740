#pragma once
// CoinPickup: a coin left where an armed NPC died. Players of every team take it; it counts
// at once in the stored coin total and for collect-coins objectives.

#include "world/Pickup.h"

class CoinPickup : public Pickup {
    SF_COMPONENT(CoinPickup)
protected:
    void Take(bool isPlayer) override;
};
