/*
 * Binds the list of spawn points to reflection as "Positions".
 */
#include "flow/PlayerSpawnPositions.h"

#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(PlayerSpawnPositions);

void PlayerSpawnPositions::Reflect(sf::Reflector& r) { r.Field("Positions", Positions); }
