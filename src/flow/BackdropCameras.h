#pragma once
// BackdropCameras: the camera switch shared by the team screens, which film their scene with
// one of several cameras picked at random and publish it for spawners that have no player.

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace BackdropCameras {
/// Picks one camera with equal chance (it may be the one shown), activates it alone and
/// publishes it in GameModel.ActiveCamera. Returns its index, or -1 when the list is empty.
int Cycle(const std::vector<sf::Ref<sf::GameObject>>& cameras);
}  // namespace BackdropCameras
