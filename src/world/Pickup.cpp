#include "world/Pickup.h"

#include "core/GameModel.h"
#include "platform/physics/Layers.h"
#include "platform/scene/GameObject.h"
#include "ui/ZombieTip.h"
#include "world/GameFactory.h"

void Pickup::OnTriggerEnter(sf::Collider& other) {
    // Taken already this step (the player's colliders can all enter at once): the object goes at
    // the end of the frame and must not pay out twice.
    if (gameObject()->IsDestroyRequested()) return;
    sf::GameObject* who = other.gameObject();
    // The dead take nothing: a corpse's limb falling into the trigger leaves the pickup for the living.
    if (who && who->Layer() == sf::Layers::NameToLayer(CORPSE_LAYER)) return;
    Take(who && who->Tag() == PLAYER_TAG);
}

void Pickup::ShowPickupEffect() const {
    GameFactory::CreatePickupEffect(transform().Position() + glm::vec3(0.f, EFFECT_HEIGHT, 0.f));
}

bool Pickup::PlayerIsZombie() { return GameModel::PlayerTeam == 0; }

void Pickup::ShowZombieTip() {
    if (ZombieTip* tip = ZombieTip::Instance.Get()) tip->ShowTip();
}
