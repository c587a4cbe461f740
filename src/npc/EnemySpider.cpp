/*
 * Runs a lava-throwing NPC as three states, Idle, Follow and Shoot. Each Start method plays its
 * clip and stores the matching Action method in _action; the Action methods read distance, sight
 * and clip time to choose the next state. Follow hands over to Idle, and Idle decides whether to
 * throw or walk again. Init, called by name shortly after OnStart, registers the spider and sets
 * its target.
 */
#include "npc/EnemySpider.h"

#include "core/GameModel.h"
#include "world/GameFactory.h"
#include "platform/anim/Animation.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"

#include <glm/glm.hpp>

SF_REGISTER_COMPONENT(EnemySpider);

void EnemySpider::Reflect(sf::Reflector& r) {
    EnemyBase::Reflect(r);
    r.Field("IDLE", IDLE);
    r.Field("WALK", WALK);
    r.Field("SHOOT", SHOOT);
    r.Field("JUMP_START", JUMP_START);
    r.Field("_agent", _agent);
    r.Field("_playerRadiusShoot", _playerRadiusShoot);
    r.Field("_timeSeeingPlayer", _timeSeeingPlayer);
    r.Field("_characterAnimation", _characterAnimation);
    r.Field("_canSeePlayer", _canSeePlayer);
    r.Field("_lavaBallPos", _lavaBallPos);
    r.Field("_attackDistMin", _attackDistMin);
    r.Field("_attackDistMax", _attackDistMax);
    r.Method("Init", &EnemySpider::Init);
    r.Method("CreateLavaBall", &EnemySpider::CreateLavaBall);
    r.Method("ShootStop", &EnemySpider::ShootStop);
    r.Method("PauseFiring", &EnemySpider::PauseFiring);
}

// ---- lifecycle ----

void EnemySpider::OnStart() {
    // The leg cycle is keyed for a small spider; the big ones stride at half the pace.
    if (_characterAnimation)
        if (sf::AnimationState* walk = _characterAnimation->GetState(WALK)) walk->SetSpeed(WALK_SPEED);
    SetSizeFactor(1.f + 0.4f * sf::Random::Value());
    Invoke("Init", 0.01f);
}

// Registering comes before the player check, so a spider without a player still counts toward the
// spawner's total. It then idles, and ActionIdle does nothing while there is no target.
void EnemySpider::Init() {
    GameModel::AddEnemy(this);
    _health = HEALTH;
    if (_agent) _agent->SetEnabled(true);
    auto* player = GameModel::Player.Get();
    if (!player) {
        StartIdle();
        return;
    }
    // Only the stickman player, whatever the teams: spiders never pick a target of their own.
    _target = player->gameObject();
    _targetIsPlayer = true;
    _playerRadiusShoot = sf::Random::Range(_attackDistMin, _attackDistMax);
    StartFollow();
}

// ---- helpers ----

void EnemySpider::Play(const std::string& clip) {
    if (_characterAnimation && !clip.empty()) _characterAnimation->Play(clip);
}

// Sending the agent to where it already stands halts it while leaving it enabled for the next
// Follow.
void EnemySpider::Stop() {
    if (_agent && _agent->IsOnNavMesh()) _agent->SetDestination(transform().Position());
}

float EnemySpider::ShootTime() const {
    // With no animation or no such clip this is 0 as well, which ActionShoot takes as a finished
    // throw.
    const sf::AnimationState* shoot = _characterAnimation ? _characterAnimation->GetState(SHOOT) : nullptr;
    return shoot ? shoot->Time() : 0.f;
}

void EnemySpider::UpdateCanSeePlayer() { UpdateSight(_canSeePlayer, _timeSeeingPlayer, false); }

// ---- states ----

void EnemySpider::StartIdle() {
    Stop();
    Play(IDLE);
    _stateName = "Idle";
    _action = [this] { ActionIdle(); };
}

void EnemySpider::ActionIdle() {
    if (!_target) return;
    UpdateCanSeePlayer();
    sf::Log::Infof("_timeSeeingPlayer = {}", _timeSeeingPlayer);
    transform().LookAt(_target->transform().Position());
    // The margin prevents flicker between states: with a range of 15 m it can stop at 15 but sets
    // off again only beyond 17.
    if (TargetDistance() > _playerRadiusShoot + RANGE_MARGIN)
        StartFollow();
    else if (_canSeePlayer)
        StartShoot();
}

void EnemySpider::StartFollow() {
    Play(WALK);
    _stateName = "Follow";
    _action = [this] { ActionFollow(); };
}

void EnemySpider::ActionFollow() {
    if (!_target) {
        StartIdle();
        return;
    }
    if (_characterAnimation && !_characterAnimation->IsPlaying()) Play(WALK);
    UpdateCanSeePlayer();
    // Inside its range it still walks on until it has had the player in view for a while, but
    // never right up to the player.
    const float distance = TargetDistance();
    // With a range of 15 m and the player at 14, it walks on after 0.5 s of sight and stops at 1.3
    // s; at 3.5 m it stops even unseen.
    if (distance > CLOSEST_APPROACH && (distance > _playerRadiusShoot || _timeSeeingPlayer < SEEING_TIME_TO_SHOOT)) {
        if (_agent && _agent->IsOnNavMesh()) _agent->SetDestination(_target->transform().Position());
        return;
    }
    StartIdle();
}

// Throws one ball each time it is entered. ActionShoot enters it again when the clip has ended, so
// the clip's length sets the pace of fire.
void EnemySpider::StartShoot() {
    _stateName = "Shoot";
    _action = [this] { ActionShoot(); };
    CreateLavaBall();
    Play(SHOOT);
}

void EnemySpider::ActionShoot() {
    if (!_target) StartIdle();
    UpdateCanSeePlayer();
    if (_target) transform().LookAt(_target->transform().Position());
    if (!_target) return;
    // A throw is never cut short: the clip reads 0 only once it has played out.
    const bool clipDone = ShootTime() == 0.f;
    if ((TargetDistance() > _playerRadiusShoot + RANGE_MARGIN || !_canSeePlayer) && clipDone) StartFollow();
    // Checked after the walk decision, so a player still in view past the range is thrown at again
    // rather than followed.
    if (clipDone && _canSeePlayer) StartShoot();
}

void EnemySpider::ShootStop() { StartIdle(); }

void EnemySpider::CreateLavaBall() {
    const float distance = TargetDistance();
    const glm::vec3 at = _lavaBallPos ? _lavaBallPos->transform().Position() : transform().Position();
    sf::GameObject* ball = GameFactory::CreateLavaBall(at);
    sf::Log::Infof("dist = {}", distance);
    if (!ball) return;
    // A lob at a player close by, a hard throw at one farther off; one step's push either way.
    const float force = distance > NEAR_THROW_DISTANCE ? FAR_THROW_FORCE : NEAR_THROW_FORCE;
    // Idle and Shoot both turn the spider to the target before a throw, so its forward direction
    // is the aim.
    if (auto* body = ball->GetComponent<sf::Rigidbody>()) body->AddForce(transform().Forward() * force, sf::ForceMode::Force);
}

// ---- death ----

void EnemySpider::OnDie(bool byPlayer) {
    // The corpse copies the spider's position and rotation, so it is made before the object is
    // destroyed. RemoveEnemy undoes the AddEnemy in Init and frees a place for the spawner.
    CreateRagdoll();
    if (byPlayer) GameModel::OnKillEnemyInvoke();
    GameModel::RemoveEnemy(this);
    sf::SceneManager::Destroy(gameObject());
}

void EnemySpider::CreateRagdoll() {
    if (sf::GameObject* corpse = GameFactory::CreateSpiderRagdoll(transform().Position(), transform().Rotation()))
        corpse->transform().SetLocalScale(glm::vec3(_sizeFactor));
}
