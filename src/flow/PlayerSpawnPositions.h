#pragma once
// PlayerSpawnPositions: the points of the arena where a new life of the player may begin.
// Data only; the arena controller picks one of them at every start.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <vector>

class PlayerSpawnPositions : public sf::Component {
    SF_COMPONENT(PlayerSpawnPositions)
public:
    void Reflect(sf::Reflector& r) override;

    std::vector<sf::Ref<sf::GameObject>> Positions;
};
