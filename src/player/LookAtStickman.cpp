/*
 * Turns its object towards the player's object at start and again on each update.
 */
#include "player/LookAtStickman.h"

#include "core/GameModel.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(LookAtStickman);

void LookAtStickman::Reflect(sf::Reflector&) {}

void LookAtStickman::Start() {
    sf::Component* player = GameModel::Player.Get();
    if (!player) {
        sf::SceneManager::Destroy(this);
        return;
    }
    _target = player->gameObject();
    Face();
}

void LookAtStickman::Update() { Face(); }

void LookAtStickman::Face() {
    if (!_target) return;
    sf::Transform& t = transform();
    t.LookAt(_target->transform().Position());
    // LookAt also tilts towards a higher or lower player; keeping only the yaw holds the object
    // upright.
    t.SetEulerAngles({0.f, t.EulerAngles().y, 0.f});
}
