/*
 * Switches all listed cameras off before the chosen one comes on, so two are not left filming
 * together.
 */
#include "flow/BackdropCameras.h"

#include "core/GameModel.h"
#include "platform/time/Random.h"

int BackdropCameras::Cycle(const std::vector<sf::Ref<sf::GameObject>>& cameras) {
    if (cameras.empty()) return -1;
    // Three cameras draw from 0 to 2, both included.
    const int index = sf::Random::Range(0, int(cameras.size()) - 1);
    for (auto& camera : cameras)
        if (camera) camera->SetActive(false);
    if (sf::GameObject* chosen = cameras[size_t(index)].Get()) {
        chosen->SetActive(true);
        GameModel::ActiveCamera.Reset(chosen);
    }
    return index;
}
