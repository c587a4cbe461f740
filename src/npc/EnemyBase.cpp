#include "npc/EnemyBase.h"

#include "core/GameModel.h"
#include "platform/reflect/Reflector.h"
#include "platform/trace/Trace.h"

#include <glm/glm.hpp>

SF_REGISTER_COMPONENT(EnemyBase);

void EnemyBase::Reflect(sf::Reflector& r) {
    r.Field("BloodPoint", BloodPoint);
    r.Field("BloodType", BloodType);
    r.Field("_health", _health);
    r.Field("_minDetectDist", _minDetectDist);
    r.Field("Team", Team);
    r.Field("_friendlyToPlayer", _friendlyToPlayer);
    r.Method("FindClosestTarget", &EnemyBase::FindClosestTarget);
}

void EnemyBase::OnEnable() { OnEnableOverride(); }
void EnemyBase::OnDisable() { OnDisableOverride(); }
void EnemyBase::Start() {
    // Runs and bots are read from the trace: which kinds came out, and of which team.
    if (sf::Trace::Enabled()) sf::Trace::Event("NpcSpawned", {{"kind", TypeName()}, {"team", Team}});
    OnStart();
}
void EnemyBase::Update() { OnUpdate(); }

void EnemyBase::GetDamage(float amount, bool byPlayer) {
    // A dead NPC stays in the scene until the frame ends; more hits in that frame (a second
    // shooter, the rest of a volley) must not pay out its coin, score and kill again.
    if (gameObject()->IsDestroyRequested()) return;
    _health -= amount;
    OnGetDamage(byPlayer);
    if (_health < 0.f) {
        if (sf::Trace::Enabled())
            sf::Trace::Event("NpcDied", {{"kind", TypeName()}, {"team", Team}, {"byPlayer", byPlayer}});
        OnDie(byPlayer);
    }
}

glm::vec3 EnemyBase::HitBloodPoint() const {
    return BloodPoint ? BloodPoint->transform().Position() : transform().Position();
}

sf::GameObject* EnemyBase::PlayerObject() {
    if (auto* p = GameModel::Player.Get()) return p->gameObject();
    if (auto* z = GameModel::PlayerZombie.Get()) return z->gameObject();
    return nullptr;
}

float EnemyBase::DistanceTo(const sf::GameObject* other) const {
    return glm::distance(transform().Position(), other->transform().Position());
}

void EnemyBase::FindClosestTarget() {
    _targetIsPlayer = false;
    sf::GameObject* best = nullptr;
    float bestDistance = TARGET_SEARCH_DISTANCE;
    for (const auto& entry : GameModel::EnemiesList) {
        auto* other = GameModel::As<EnemyBase>(entry);
        if (!other || other == this || other->Team == Team) continue;
        float d = DistanceTo(other->gameObject());
        if (d < bestDistance) {
            best = other->gameObject();
            _targetEnemyBase = other;
            bestDistance = d;
        }
    }
    if (!_friendlyToPlayer && GameModel::PlayerTeam != Team && GameModel::NpcsSeePlayer) {
        if (auto* player = PlayerObject(); player && DistanceTo(player) < bestDistance) {
            best = player;
            _targetIsPlayer = true;
        }
    }
    _target = best;
}
