/*
 * A practice target that activation readies and death switches off, its collider being enabled
 * only in between.
 */
#include "npc/TrainingEnemy.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/trace/Trace.h"

SF_REGISTER_COMPONENT(TrainingEnemy);

void TrainingEnemy::Reflect(sf::Reflector& r) {
    EnemyBase::Reflect(r);
    r.Field("_animator", _animator);
    r.Field("_colliderHit", _colliderHit);
    r.Method("OnActivate", &TrainingEnemy::OnActivate);
}

void TrainingEnemy::Start() { _health = HEALTH; }

void TrainingEnemy::OnActivate() {
    if (_animator) _animator->Play(START_STATE);
    if (_colliderHit) _colliderHit->SetEnabled(true);
}

void TrainingEnemy::OnDie(bool byPlayer) {
    // More hits may land in the frame of death; the pose is struck once.
    if (IsDestroyRequested()) return;
    if (sf::Trace::Enabled()) sf::Trace::Event("TargetDown", {{"target", Name()}});
    if (_animator) _animator->Play(DEATH_STATE);
    if (_colliderHit) _colliderHit->SetEnabled(false);
    // This passes the component, not its game object, so the body stays to show the death pose.
    // The request also makes the check at the top stop later hits.
    sf::SceneManager::Destroy(this);
}
