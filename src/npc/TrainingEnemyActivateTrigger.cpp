/*
 * Holds a practice target asleep from Start until the first collider enters, then switches it on,
 * hands over to OnActivate and destroys its own object.
 */
#include "npc/TrainingEnemyActivateTrigger.h"

#include "npc/TrainingEnemy.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(TrainingEnemyActivateTrigger);

void TrainingEnemyActivateTrigger::Reflect(sf::Reflector& r) {
    r.Field("enemy", enemy);
    r.Field("_colliderHit", _colliderHit);
}

void TrainingEnemyActivateTrigger::Start() {
    if (_colliderHit) _colliderHit->SetEnabled(false);
    if (enemy) enemy->SetEnabled(false);
}

void TrainingEnemyActivateTrigger::OnTriggerEnter(sf::Collider& other) {
    // Destruction is only requested below, so another collider may still enter before the object
    // is gone; this keeps the target from being woken twice.
    if (gameObject()->IsDestroyRequested()) return;
    if (enemy) {
        enemy->SetEnabled(true);
        enemy->OnActivate();
    }
    sf::SceneManager::Destroy(gameObject());
}
