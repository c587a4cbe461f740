#pragma once
// TrainingEnemy: a practice target placed in levels. It never moves, attacks or takes part in
// target choice, and is not listed among the NPCs, so it neither draws fire from NPCs nor keeps a
// level from being cleared. Woken (by its wake-up volume) it plays "Start" and can be shot;
// damage that takes its small health below 0 plays "Death" and leaves it lying as scenery.

#include "npc/EnemyBase.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"

class TrainingEnemy : public EnemyBase {
    SF_COMPONENT(TrainingEnemy)
public:
    static constexpr float HEALTH = 0.2f;
    static inline const std::string START_STATE = "Start";
    static inline const std::string DEATH_STATE = "Death";

    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void Update() override {}
    void OnDie(bool byPlayer) override;

    /// Wakes the target: "Start" plays and the hit collider comes on.
    void OnActivate();

    sf::Ref<sf::Animator> _animator;
    sf::Ref<sf::BoxCollider> _colliderHit;
};
