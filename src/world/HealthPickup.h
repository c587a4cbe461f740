#pragma once
// HealthPickup: the health pack of a health spawner. It heals the player of any team by 0.3 to
// 0.8, and whoever walks into it uses it up: it hides until its spawner shows it again.

#include "world/Pickup.h"

class HealthPickup : public Pickup {
    SF_COMPONENT(HealthPickup)
protected:
    void Take(bool isPlayer) override;
};
