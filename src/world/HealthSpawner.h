#pragma once
// HealthSpawner: a point of the arena with a health pack. The pack is one object placed under
// the spawner in the scene; it is hidden when used and shown again after the countdown.

#include "platform/scene/GameObject.h"
#include "world/PickupSpawner.h"

class HealthSpawner : public PickupSpawner {
    SF_COMPONENT(HealthSpawner)
public:
    void Reflect(sf::Reflector& r) override;

    void StartHealth();
    void ActionHealth() {}

    /// The health pickup this spawner shows and hides.
    sf::Ref<sf::GameObject> _health;

protected:
    void Fill() override { StartHealth(); }
};
