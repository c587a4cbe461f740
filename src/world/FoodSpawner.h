#pragma once
// FoodSpawner: a point of the arena that offers a burger or a pizza. A new meal appears only
// while the player is alive and more than 120 m away, so food never pops up in front of them.

#include "world/PickupSpawner.h"

class FoodSpawner : public PickupSpawner {
    SF_COMPONENT(FoodSpawner)
public:
    /// Metres the player must be away for a refill.
    static constexpr float REFILL_DISTANCE = 120.f;

    void Reflect(sf::Reflector& r) override;

    void StartFood();
    void ActionFood() {}

protected:
    void Fill() override { StartFood(); }
    bool MayRefill() const override;
};
