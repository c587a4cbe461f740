#pragma once
// TrainingEnemyActivateTrigger: the wake-up volume of a practice target. The target sleeps
// (its component and hit collider off) until any collider enters the volume; then it wakes and
// the volume's object is removed, so it fires once.

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Component.h"

class TrainingEnemy;

class TrainingEnemyActivateTrigger : public sf::Component {
    SF_COMPONENT(TrainingEnemyActivateTrigger)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void OnTriggerEnter(sf::Collider& other) override;

    sf::Ref<TrainingEnemy> enemy;
    sf::Ref<sf::BoxCollider> _colliderHit;
};
