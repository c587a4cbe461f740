#include "npc/EnemyBase.h"

#include "core/GameModel.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"
#include "platform/trace/Trace.h"

#include <glm/glm.hpp>

SF_REGISTER_COMPONENT(EnemyBase);

void EnemyBase::Reflect(sf::Reflector& r) {
    r.Field("BloodPoint", BloodPoint);
    r.Field("BloodType", BloodType);
    r.Field("_health", _health);
    r.Field("_minDetectDist", _minDetectDist);
    r.Field("_kindSize", _kindSize, 0.1f, 4.f);
    r.Field("Team", Team, 0, 2);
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

void EnemyBase::OnUpdate() {
    // A copy: a state entered inside the action replaces _action while it still runs.
    if (auto action = _action) action();
}

void EnemyBase::SetSizeFactor(float factor) {
    _sizeFactor = factor * _kindSize;
    transform().SetLocalScale(glm::vec3(_sizeFactor));
}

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

namespace {
bool IsAncestorOrSelf(const sf::GameObject* ancestor, const sf::GameObject* go) {
    for (const sf::Transform* t = go ? &go->transform() : nullptr; t; t = t->Parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}
}  // namespace

void EnemyBase::UpdateSight(bool& canSee, float& timeSeeing, bool targetParts) const {
    canSee = true;
    if (!_target) {
        canSee = false;
        return;
    }
    glm::vec3 origin = transform().Position() + glm::vec3(0.f, 2.f, 0.f);
    const glm::vec3 direction = _target->transform().Position() - origin;
    sf::RaycastHit hit;
    bool hitSomething = sf::Physics::Raycast(origin, direction, hit);
    // Looking down at a close target the ray can clip the NPC's own body (a big one especially);
    // that is not something in the way, so the ray goes on from just inside it.
    const glm::vec3 step = glm::length(direction) > 0.f ? glm::normalize(direction) * 0.01f : glm::vec3(0.f);
    for (int own = 0; hitSomething && own < MAX_OWN_COLLIDERS && IsAncestorOrSelf(gameObject(), hit.gameObject()); ++own)
        hitSomething = sf::Physics::Raycast(hit.Point + step, _target->transform().Position() - (hit.Point + step), hit);
    if (hitSomething) {
        // Only the target's own colliders count: a wall that happens to sit under some parent
        // object still blocks the view.
        const sf::GameObject* seen = hit.gameObject();
        bool onTarget = targetParts ? IsAncestorOrSelf(_target.Get(), seen) : seen == _target.Get();
        if (!onTarget) {
            canSee = false;
            timeSeeing = 0.f;
            return;
        }
    }
    timeSeeing += sf::Time::DeltaTime();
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
