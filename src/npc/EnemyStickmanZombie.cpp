/*
 * Drives an NPC that approaches its target by way of shifting flank points and bites when near. As
 * each Start method stores its Action method in _action, control runs from follow to attack, then
 * to another swing or a short flank, and back to follow. _flankPos is shared: a repeating call and
 * the start of each flank redraw it, while following, swinging and flanking read it. Distance to
 * the target decides when a swing starts and whether it lands, but walking is aimed at the flank
 * point. Both ways of dying check for a pending destroy first, so that one zombie is not counted
 * twice.
 */
#include "npc/EnemyStickmanZombie.h"

#include "core/GameModel.h"
#include "core/MissionObjectivesRegistry.h"
#include "world/DestroyAfterTime.h"
#include "world/DestroyAfterTimePlayerNotLooking.h"
#include "world/GameFactory.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavAgent.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <glm/glm.hpp>

SF_REGISTER_COMPONENT(EnemyStickmanZombie);

namespace {
float Now() { return float(sf::Time::SceneTime()); }
}  // namespace

void EnemyStickmanZombie::Reflect(sf::Reflector& r) {
    EnemyBase::Reflect(r);
    r.Field("_audioSourceAttack", _audioSourceAttack);
    r.Field("_clipsAttack", _clipsAttack);
    r.Field("_agent", _agent);
    r.Field("_characterAnimation", _characterAnimation);
    r.Field("_attackAnimationNames", _attackAnimationNames);
    r.Field("ATTACK", ATTACK);
    r.Field("MOVE", MOVE);
    r.Field("IDLE", IDLE);
    r.Field("JUMP_START", JUMP_START);
    r.Field("_lastImpactTime", _lastImpactTime);
    r.Field("_minAttackDist", _minAttackDist);
    r.Field("_speedMin", _speedMin);
    r.Field("_speedMax", _speedMax);
    r.Field("_flankRadius", _flankRadius);
    r.Field("_ragdoll", _ragdoll);
    r.Field("_isDinosaur", _isDinosaur);
    r.Field("_dinoType", _dinoType);
    r.Method("Init", &EnemyStickmanZombie::Init);
    r.Method("NewFlank", &EnemyStickmanZombie::NewFlank);
    r.Method("DestroyIfTooFarAway", &EnemyStickmanZombie::DestroyIfTooFarAway);
    r.Method("TryCauseDamageFromAttack", &EnemyStickmanZombie::TryCauseDamageFromAttack);
    r.Method("ShootAttack", &EnemyStickmanZombie::ShootAttack);
    r.Method("PauseFiring", &EnemyStickmanZombie::PauseFiring);
}

// ---- lifecycle ----

void EnemyStickmanZombie::OnStart() {
    SetSizeFactor(0.4f + 0.1f * sf::Random::Value());
    Invoke("Init", 0.01f);
    // Each zombie keeps its own rhythm, so a crowd does not lurch to new points all at once.
    _flankPeriod = 1.f + 2.f * sf::Random::Value();
    // The first call draws nothing if no target is set yet. The next comes 1 to 3 seconds later,
    // and until a point is drawn FlankPoint() falls back on the target itself.
    InvokeRepeating("NewFlank", 0.f, _flankPeriod);
    InvokeRepeating("DestroyIfTooFarAway", 0.f, 10.f + sf::Random::Value());
}

void EnemyStickmanZombie::Init() {
    if (_agent) _agent->SetEnabled(true);
    GameModel::AddEnemy(this);
    if (_agent) _agent->SetSpeed(sf::Random::Range(_speedMin, _speedMax));
    if (!_attackAnimationNames.empty()) {
        _attackIndex = sf::Random::Range(0, int(_attackAnimationNames.size()) - 1);
        // Drawn once, so the zombie keeps the same attack clip for life. With an empty list ATTACK
        // stays as it was set.
        ATTACK = _attackAnimationNames[size_t(_attackIndex)];
    }
    if (!GameModel::Player && !GameModel::PlayerZombie) {
        StartIdle();
        // Idle is no dead end here: ActionIdle calls FindClosestTarget whenever it runs without a
        // target.
        return;
    }
    // A zombie player is one of its own: only the target choice may find it something to chase.
    if (auto* player = GameModel::Player.Get()) {
        _target = player->gameObject();
        _targetIsPlayer = true;
    }
    _health = HEALTH;
    Invoke("FindClosestTarget", 1.f + sf::Random::Value());
    // If only a zombie player exists, _target may still be empty. The first ActionFollow then
    // drops to idle, which starts the search without waiting for the delayed call above.
    StartFollow();
}

// ---- helpers ----

void EnemyStickmanZombie::Play(const std::string& clip) {
    if (_characterAnimation && !clip.empty()) _characterAnimation->Play(clip);
}

void EnemyStickmanZombie::GoTo(const glm::vec3& point) {
    if (_agent && _agent->IsOnNavMesh()) _agent->SetDestination(point);
}

glm::vec3 EnemyStickmanZombie::FlankPoint() const {
    // Reads the target's current position, so before the first draw the zombie follows a moving
    // target directly.
    if (!_hasFlankPos && _target) return _target->transform().Position();
    return _flankPos;
}

void EnemyStickmanZombie::GoToFlankPos() {
    // With neither a drawn point nor a target, FlankPoint() would return the world origin, so no
    // order is given.
    if (_hasFlankPos || _target) GoTo(FlankPoint());
}

bool EnemyStickmanZombie::Dying() const { return gameObject()->IsDestroyRequested(); }

// ---- flank points and the distance clean-up ----

void EnemyStickmanZombie::NewFlank() {
    if (!_target) return;
    const glm::vec3 at = _target->transform().Position();
    if (sf::Random::Value() > 0.5f) {
        const float a = sf::Random::Range(-_flankRadius, _flankRadius);
        const float b = sf::Random::Range(-_flankRadius, _flankRadius);
        // Half the draws land in a square around the target, the others on the target itself. For
        // a target at (10, 0, 5), offsets of -20 and 30 give (-10, 0, 35); the height stays the
        // target's.
        _flankPos = at + glm::vec3(a, 0.f, b);
    } else {
        _flankPos = at;
    }
    _hasFlankPos = true;
}

void EnemyStickmanZombie::DestroyIfTooFarAway() {
    for (const auto* player : {GameModel::Player.Get(), GameModel::PlayerZombie.Get()}) {
        // Removed once only, even if both players were far away.
        if (Dying()) return;
        // Being too far from either player is enough, even if the other one is close. A player
        // that does not exist is passed over.
        if (player && DistanceTo(player->gameObject()) > MAX_PLAYER_DISTANCE) OnDieNoRagdoll();
    }
}

// ---- states ----

void EnemyStickmanZombie::StartIdle() {
    GoTo(transform().Position());
    Play(IDLE);
    _stateName = "Idle";
    _action = [this] { ActionIdle(); };
}

void EnemyStickmanZombie::ActionIdle() {
    if (!_target) {
        FindClosestTarget();
        return;
    }
    const float distance = TargetDistance();
    if (distance < _minDetectDist)
        StartFollow();
    else if (distance <= _minAttackDist)
        StartAttack();
}

void EnemyStickmanZombie::ShootAttack() { StartIdle(); }

void EnemyStickmanZombie::StartFollow() {
    Play(MOVE);
    _stateName = "Follow";
    _action = [this] { ActionFollow(); };
}

void EnemyStickmanZombie::ActionFollow() {
    if (!_target) StartIdle();
    if (_characterAnimation && !_characterAnimation->IsPlaying()) Play(MOVE);
    if (_target) {
        const float distance = TargetDistance();
        // No upper distance limit applies here, so a zombie on the mesh does not give up a far
        // target. At the default attack distance of 3, one 3.4 away keeps walking on the mesh but
        // swings off it; off the mesh at 3.6 it goes idle.
        if (distance > _minAttackDist && _agent && _agent->IsOnNavMesh()) {
            GoToFlankPos();
            return;
        }
        if (distance <= _minAttackDist + ATTACK_MARGIN) {
            StartAttack();
            return;
        }
    }
    StartIdle();
}

void EnemyStickmanZombie::StartAttack() {
    _stateName = "Attack";
    _action = [this] { ActionAttack(); };
    Play(ATTACK);
    Invoke("TryCauseDamageFromAttack", BITE_DELAY);
}

void EnemyStickmanZombie::ActionAttack() {
    if (!_target) StartIdle();
    // Only the heading: a swing at a target on a slope must not tilt the whole body.
    transform().SetEulerAngles({0.f, transform().EulerAngles().y, 0.f});
    if (!_target) {
        // The idle state is already set, so a target found here is taken up by ActionIdle on its
        // next run.
        FindClosestTarget();
        return;
    }
    if (_characterAnimation && _characterAnimation->IsPlaying()) {
        // It keeps walking during the swing, which can close the gap before the bite lands.
        GoToFlankPos();
        return;
    }
    // The swing is over. Measured to the point it walks to, not the target: a zombie whose flank
    // point lies off to the side wanders there before it comes back.
    if (glm::distance(transform().Position(), FlankPoint()) < _minAttackDist && sf::Random::Value() > 0.5f)
        StartAttack();
    else
        StartActionFlank();
}

void EnemyStickmanZombie::StartActionFlank() {
    _stateName = "Flank";
    _action = [this] { ActionFlank(); };
    // The caller has checked _target, so this does draw a fresh point. It must come before GoTo,
    // which would otherwise send the zombie to the old one.
    NewFlank();
    GoTo(_flankPos);
    Play(MOVE);
    _timerFlank = 0.f;
    _timerFlankMax = FLANK_TIME_MAX * sf::Random::Value();
}

void EnemyStickmanZombie::ActionFlank() {
    _timerFlank += sf::Time::DeltaTime();
    const glm::vec3 offset = _flankPos - transform().Position();
    // Height is left out: an offset of (0.6, 4, 0.6) measures about 0.85 and counts as reached.
    // The time limit ends flanks whose point cannot be reached, or was redrawn by the repeating
    // NewFlank, since the agent is sent off only on entry.
    if (glm::length(glm::vec2(offset.x, offset.z)) < FLANK_REACHED || _timerFlank > _timerFlankMax) StartFollow();
}

// ---- the bite ----

void EnemyStickmanZombie::TryCauseDamageFromAttack() {
    // The bite was scheduled when the swing began, so the zombie may have died or lost its target
    // since.
    if (Dying() || !_target) return;
    // The swing is heard whether or not it lands, but never cuts off the sound before it.
    if (_audioSourceAttack && !_audioSourceAttack->IsPlaying() && !_clipsAttack.empty()) {
        const auto& clip = _clipsAttack[size_t(sf::Random::Range(0, int(_clipsAttack.size()) - 1))];
        if (_audioSourceAttack->SetClip(clip.name)) _audioSourceAttack->Play();
    }
    // Shorter than the default attack distance of 3, so a swing can miss a target that stands
    // still. At 2 m/s a zombie closes 0.4 in the delay: from 2.3 it bites at 1.9, from 2.5 it
    // falls short at 2.1.
    if (TargetDistance() <= BITE_REACH) CausePlayerDamage();
}

void EnemyStickmanZombie::CausePlayerDamage() {
    if (!_target) return;
    const float amount = BITE_DAMAGE * sf::Random::Value() * sf::Time::DeltaTime();
    if (_targetIsPlayer) {
        // Leaving here, or below when the NPC is gone, also skips the impact time and the blood,
        // so both mark only bites that dealt damage.
        if (!GameModel::Player) return;
        GameModel::DecreaseHealthByAttack(amount);
        GameModel::OnHealthChangedInvoke();
    } else {
        EnemyBase* enemy = _targetEnemyBase.Get();
        if (!enemy) return;
        enemy->GetDamage(amount, false);
    }
    _lastImpactTime = Now();
    // The bitten NPC may have died of it; its object is still there until the frame ends.
    if (_target) GameFactory::CreateBloodImpact(_target->transform().Position(), transform().Rotation());
}

// ---- death ----

void EnemyStickmanZombie::OnDieNoRagdoll() {
    if (Dying()) return;
    // Only the general kill event is raised; mission progress, experience and the zombie count are
    // left to OnDie.
    GameModel::OnKillEnemyInvoke();
    GameModel::RemoveEnemy(this);
    sf::SceneManager::Destroy(gameObject());
}

void EnemyStickmanZombie::OnDie(bool byPlayer) {
    // In screenshot mode nothing below runs, so the zombie stays registered and in the scene.
    if (GameModel::ScreenshotMode || Dying()) return;
    GameModel::RemoveEnemy(this);
    CreateRagdoll();
    if (byPlayer) {
        if (_isDinosaur)
            MissionObjectivesRegistry::OnObjectiveEvent(_dinoType);
        else
            MissionObjectivesRegistry::OnObjectiveEventKillStickman();
        // Kill time and zombie count are stored before the kill events go out, so listeners read
        // values that include this kill.
        GameModel::LastKillTimeByPlayer = Now();
        GameModel::LogFlurryEvent("Killed Enemy Zombie Stickman");
        GameModel::SetZombiesKilled(GameModel::CountUp(GameModel::ZombiesKilled()));
        GameModel::OnKillEnemyInvoke();
        GameModel::OnKillZombieInvoke();
        GameModel::AddPlayerXp();
    }
    sf::SceneManager::Destroy(gameObject());
}

void EnemyStickmanZombie::CreateRagdoll() {
    if (_ragdoll.Empty()) return;
    sf::GameObject* corpse = sf::SceneManager::Instantiate(_ragdoll, transform().Position(), transform().Rotation());
    if (!corpse) return;
    corpse->transform().SetLocalScale(glm::vec3(_sizeFactor));
    // A dinosaur corpse gets the timer component that also takes account of where the player
    // looks; both kinds use the same 15 seconds.
    if (_isDinosaur)
        corpse->AddComponent<DestroyAfterTimePlayerNotLooking>()->TimerMax = CORPSE_SECONDS;
    else
        corpse->AddComponent<DestroyAfterTime>()->TimerMax = CORPSE_SECONDS;
}
