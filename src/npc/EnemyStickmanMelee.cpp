/*
 * Runs a melee NPC that hunts the player as a small state machine. Each Start method sets
 * _stateName, plays a clip and stores the matching Action method in _action, and that action
 * decides when to move to another state. OnStart fixes the weapon, size and attack distance; Init,
 * called shortly after, registers the NPC, takes the player as target and begins the chase. A
 * swing hurts through a delayed call that measures the distance afresh. Death needs the transform,
 * size, team and weapon, so the corpse is made before the object is destroyed.
 */
#include "npc/EnemyStickmanMelee.h"

#include "core/GameModel.h"
#include "player/TeamMaterialSetter.h"
#include "world/DestroyAfterTime.h"
#include "world/GameFactory.h"
#include "platform/anim/Animation.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <glm/glm.hpp>

#include <algorithm>

SF_REGISTER_COMPONENT(EnemyStickmanMelee);

namespace {
float Now() { return float(sf::Time::SceneTime()); }
}  // namespace

void EnemyStickmanMelee::Reflect(sf::Reflector& r) {
    EnemyBase::Reflect(r);
    r.Field("IDLE", IDLE);
    r.Field("RUN", RUN);
    r.Field("ATTACK", ATTACK);
    r.Field("JUMP_START", JUMP_START);
    r.Field("_agent", _agent);
    r.Field("_characterAnimation", _characterAnimation);
    r.Field("_lastImpactTime", _lastImpactTime);
    r.Field("_weapons", _weapons);
    r.Field("weaponIndexToSet", weaponIndexToSet);
    r.Field("_minAttackDist", _minAttackDist);
    r.Method("Init", &EnemyStickmanMelee::Init);
    r.Method("TryCauseDamageFromAttack", &EnemyStickmanMelee::TryCauseDamageFromAttack);
    r.Method("ShootAttack", &EnemyStickmanMelee::ShootAttack);
    r.Method("PauseFiring", &EnemyStickmanMelee::PauseFiring);
}

// ---- lifecycle ----

void EnemyStickmanMelee::OnStart() {
    if (!_weapons.empty()) {
        weaponIndexToSet = sf::Random::Range(0, int(_weapons.size()) - 1);
        // Only the drawn weapon survives: with three weapons and a draw of 1, entries 0 and 2 are
        // destroyed. The vector keeps its length, so weaponIndexToSet still fits it when Weapon()
        // is called.
        for (int i = 0; i < int(_weapons.size()); ++i)
            if (i != weaponIndexToSet && _weapons[i]) sf::SceneManager::Destroy(_weapons[i].Get());
    }
    SetSizeFactor(0.45f + 0.4f * sf::Random::Value());
    // Must follow SetSizeFactor, so that reach goes with the body. With the default 3 and a
    // _sizeFactor of 0.65 the attack distance becomes 4.95.
    _minAttackDist += 3.f * _sizeFactor;
    // The template shares one body across teams; only the colours tell them apart.
    if (auto* colours = GetComponent<TeamMaterialSetter>()) colours->SetTeam(Team);
    Invoke("Init", 0.01f);
}

void EnemyStickmanMelee::Init() {
    GameModel::AddEnemy(this);
    if (_agent) {
        _agent->SetEnabled(true);
        // Later in a match they come faster, but never out of the narrow band the player can
        // still outrun when sprinting.
        _agent->SetSpeed(std::clamp(_agent->Speed() + float(GameModel::Kills) + 0.1f, MIN_SPEED, MAX_SPEED));
    }
    // The NPC is already registered by now, so it counts as an enemy even when there is no player.
    // It then stands idle, and ActionIdle does nothing while _target is empty.
    auto* player = GameModel::Player.Get();
    if (!player) {
        StartIdle();
        return;
    }
    _target = player->gameObject();
    _targetIsPlayer = true;
    _health = HEALTH;
    StartFollow();
}

// ---- helpers ----

sf::GameObject* EnemyStickmanMelee::Weapon() const {
    // An empty list is covered too: index 0 is not below a size of 0, so the result is null.
    if (weaponIndexToSet < 0 || weaponIndexToSet >= int(_weapons.size())) return nullptr;
    return _weapons[weaponIndexToSet].Get();
}

void EnemyStickmanMelee::Play(const std::string& clip) {
    if (_characterAnimation && !clip.empty()) _characterAnimation->Play(clip);
}

void EnemyStickmanMelee::Stop() {
    // Making its own position the destination replaces the old path, which would otherwise carry
    // it on while it idles.
    if (_agent && _agent->IsOnNavMesh()) _agent->SetDestination(transform().Position());
}

// ---- states ----

void EnemyStickmanMelee::StartIdle() {
    Stop();
    Play(IDLE);
    _stateName = "Idle";
    _action = [this] { ActionIdle(); };
}

void EnemyStickmanMelee::ActionIdle() {
    if (!_target) return;
    transform().LookAt(_target->transform().Position());
    float distance = TargetDistance();
    // The attack branch is reached only if the attack distance is at least the detection range.
    // Otherwise a close player first triggers a follow, which turns into a swing when ActionFollow
    // runs.
    if (distance < _minDetectDist)
        StartFollow();
    else if (distance <= _minAttackDist)
        StartAttack();
}

void EnemyStickmanMelee::ShootAttack() { StartIdle(); }

void EnemyStickmanMelee::StartFollow() {
    Play(RUN);
    _stateName = "Follow";
    _action = [this] { ActionFollow(); };
}

void EnemyStickmanMelee::ActionFollow() {
    if (!_target) StartIdle();
    if (_characterAnimation && !_characterAnimation->IsPlaying()) Play(RUN);
    if (_target) {
        float distance = TargetDistance();
        // With an attack distance of 4.95 and a detection range of 30, it runs on at 49 and at
        // 5.2, swings at 4.9 and gives up at 50. The destination is renewed on each run because
        // the player moves.
        if (distance < _minDetectDist + GIVE_UP_MARGIN && distance > _minAttackDist) {
            if (_agent && _agent->IsOnNavMesh()) _agent->SetDestination(_target->transform().Position());
            return;
        }
        if (distance <= _minAttackDist + SWING_START_MARGIN) {
            StartAttack();
            return;
        }
    }
    StartIdle();
}

void EnemyStickmanMelee::StartAttack() {
    _stateName = "Attack";
    _action = [this] { ActionAttack(); };
    Play(ATTACK);
    // Leaving the attack state does not cancel this call, so the hit checks target and distance
    // for itself.
    Invoke("TryCauseDamageFromAttack", HIT_DELAY);
    sf::Log::Infof("StartAttack!{}", Now());
}

void EnemyStickmanMelee::ActionAttack() {
    if (!_target) {
        StartIdle();
        return;
    }
    transform().LookAt(_target->transform().Position());
    // Only the heading: a swing at a player on a slope must not tilt the whole body.
    transform().SetEulerAngles({0.f, transform().EulerAngles().y, 0.f});
    // Distance is tested before the clip, so a player who gets away breaks off the swing at once.
    // One who stays in range faces a new swing, with its own delayed hit, when the clip ends.
    if (TargetDistance() > _minAttackDist + SWING_MARGIN)
        StartFollow();
    else if (_characterAnimation && !_characterAnimation->IsPlaying())
        StartAttack();
}

void EnemyStickmanMelee::TryCauseDamageFromAttack() {
    // For an attack distance of 4.95 the blow reaches 5.95: a player at 5.9 is hurt, one at 6 is
    // missed.
    if (_target && TargetDistance() <= HitReach()) CausePlayerDamage();
}

void EnemyStickmanMelee::CausePlayerDamage() {
    if (!_target) return;
    float damage = 2.f * sf::Random::Value() * sf::Time::DeltaTime();
    // A player moving faster than 2 m/s takes 30 percent of the blow, so 0.02 becomes 0.006.
    // Without a mover the full amount stands.
    if (auto* player = GameModel::Player.Get())
        if (auto* mover = player->GetComponent<sf::CharacterMover>();
            mover && glm::length(mover->Velocity()) > MOVING_PLAYER_SPEED)
            damage *= MOVING_PLAYER_FACTOR;
    GameModel::DecreaseHealthByAttack(damage);
    GameModel::OnHealthChangedInvoke();
    _lastImpactTime = Now();
    GameFactory::CreateBloodImpact(_target->transform().Position(), transform().Rotation());
}

// ---- death ----

void EnemyStickmanMelee::OnDie(bool byPlayer) {
    CreateRagdoll();
    if (byPlayer) GameModel::OnKillEnemyInvoke();
    GameModel::RemoveEnemy(this);
    sf::SceneManager::Destroy(gameObject());
}

void EnemyStickmanMelee::CreateRagdoll() {
    if (sf::GameObject* corpse = GameFactory::CreateRagdoll(transform().Position(), transform().Rotation())) {
        corpse->transform().SetLocalScale(glm::vec3(_sizeFactor));
        if (auto* setter = corpse->GetComponent<TeamMaterialSetter>()) setter->SetTeam(Team);
        corpse->AddComponent<DestroyAfterTime>()->TimerMax = CORPSE_SECONDS;
    }
    // Kept outside the block above so that the weapon falls even when no corpse could be made.
    DropWeapon();
}

void EnemyStickmanMelee::DropWeapon() {
    sf::GameObject* weapon = Weapon();
    if (!weapon) return;
    // Out from under the NPC so it outlives it; it stays in the arena for good.
    weapon->transform().SetParent(transform().Parent(), true);
    // The template sizes each weapon's box and keeps it off while the weapon is held.
    auto* box = weapon->GetComponent<sf::BoxCollider>();
    if (!box) box = weapon->AddComponent<sf::BoxCollider>();
    box->SetEnabled(true);
    // The box is enabled before physics takes over, giving the falling weapon a shape to land on.
    weapon->AddComponent<sf::Rigidbody>();
}
