/*
 * Drives an armed NPC from set-up to death. Init registers it, counts it in its team, builds the
 * clip table and draws a gun; after that Idle, Follow and Shoot replace one another by storing
 * their Action method in _action. Those methods refresh the sight fields and then judge distance
 * and sight, while CauseDamage settles each hit on the player or another NPC. Friendly speech and
 * the player's damage flip _friendlyToPlayer, and each flip triggers a new target search.
 */
#include "npc/EnemyStickman.h"

#include "core/GameModel.h"
#include "core/MissionObjectivesRegistry.h"
#include "player/StickmanSounds.h"
#include "player/StickmanWeaponsView.h"
#include "player/TeamMaterialSetter.h"
#include "world/DestroyAfterTimePlayerNotLooking.h"
#include "world/GameFactory.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CharacterMover.h"
#include "platform/reflect/Reflector.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <glm/glm.hpp>

SF_REGISTER_COMPONENT(EnemyStickman);

namespace {
// Registered at start-up so that a run can switch it on before the first NPC appears.
const bool& g_showTargets =
    sf::DebugDraw::Switch("ai_debugTargets", "draw a line from each armed NPC to its target (green: seen)");

float Now() { return float(sf::Time::SceneTime()); }
}  // namespace

void EnemyStickman::Reflect(sf::Reflector& r) {
    EnemyBase::Reflect(r);
    r.Field("SHOOT", SHOOT);
    r.Field("RUN", RUN);
    r.Field("IDLE", IDLE);
    r.Field("JUMP_START", JUMP_START);
    r.Field("_agent", _agent);
    r.Field("_playerRadiusShoot", _playerRadiusShoot);
    r.Field("_timeSeeingPlayer", _timeSeeingPlayer);
    r.Field("_characterAnimationTop", _characterAnimationTop);
    r.Field("_weapon", _weapon);
    r.Field("_weaponsView", _weaponsView);
    r.Field("_canSeeTarget", _canSeeTarget);
    r.Field("_lastImpactTime", _lastImpactTime);
    r.Field("_sounds", _sounds);
    r.Field("_weaponDropPos", _weaponDropPos);
    r.Field("_enemyHitZone", _enemyHitZone);
    r.Field("_canBeFriendly", _canBeFriendly);
    r.Field("_friendSpeechAnimator", _friendSpeechAnimator);
    r.Field("lastFriendDisplayTime", lastFriendDisplayTime);
    r.Field("_headRenderer", _headRenderer);
    r.Field("_isDinosaur", _isDinosaur);
    r.Field("_ragdollPrefab", _ragdollPrefab);
    r.Field("_dinoType", _dinoType);
    r.Method("Init", &EnemyStickman::Init);
    r.Method("PauseFiring", &EnemyStickman::PauseFiring);
    r.Method("ShootStop", &EnemyStickman::ShootStop);
}

// ---- lifecycle ----

void EnemyStickman::OnStart() {
    SetSizeFactor(1.f + 0.4f * sf::Random::Value());
    // The templates share one body; the team shows only through its colours.
    if (auto* colours = GetComponent<TeamMaterialSetter>()) colours->SetTeam(Team);
    GameModel::OnFriendlySpeech.Add(this, &EnemyStickman::OnPlayersFriendlySpeech);
    Invoke("Init", 0.01f);
}

void EnemyStickman::OnUpdate() {
    EnemyBase::OnUpdate();
    if (g_showTargets && _target)
        sf::DebugDraw::AddLine(transform().Position() + glm::vec3(0.f, 2.f, 0.f), _target->transform().Position(),
                               _canSeeTarget ? sf::Color{0.2f, 1.f, 0.3f, 1.f} : sf::Color{1.f, 0.3f, 0.2f, 1.f});
}

void EnemyStickman::OnDisableOverride() {
    // Undoes the subscription from OnStart; left in place, a later speech would still call this
    // NPC after it is switched off.
    GameModel::OnFriendlySpeech.Remove(this, &EnemyStickman::OnPlayersFriendlySpeech);
}

void EnemyStickman::Init() {
    if (_agent) _agent->SetEnabled(true);
    // Teams outside the table are not counted, and OnDie applies the same test, so each count
    // rises and falls in step. The spawner's cap of 4 per team relies on that.
    if (Team >= 0 && Team < int(GameModel::TeamCounts.size())) ++GameModel::TeamCounts[Team];
    _playerRadiusShoot = float(sf::Random::Range(7, 14));

    WeaponsAnimationDictionary.clear();
    // A weapon placed after M16 in the enum would get no entry here, and Play would ignore the
    // empty clip names. A dinosaur has its own three clips under every key, so its lookup does not
    // depend on which of these weapons is set.
    for (int w = int(WeaponTypes::None); w <= int(WeaponTypes::M16); ++w) {
        auto weapon = WeaponTypes(w);
        if (_isDinosaur)
            WeaponsAnimationDictionary[weapon] = {SHOOT, RUN, IDLE};
        else if (weapon == WeaponTypes::None || weapon == WeaponTypes::Pistol1 || weapon == WeaponTypes::Pistol2)
            WeaponsAnimationDictionary[weapon] = {"handgun_combat_shoot", "handgun_combat_run", "handgun_combat_idle"};
        else
            WeaponsAnimationDictionary[weapon] = {"infantry_combat_shoot", "infantry_combat_run", "infantry_combat_idle"};
    }

    if (_friendSpeechAnimator) _friendSpeechAnimator->gameObject()->SetActive(false);
    GameModel::AddEnemy(this);
    if (_agent) _agent->SetSpeed(float(sf::Random::Range(7, 9)));

    // Without a player of either kind the NPC is still registered and waits in Idle, where
    // ActionIdle keeps searching for a target.
    if (!GameModel::Player && !GameModel::PlayerZombie) {
        StartIdle();
        return;
    }
    if (auto* p = GameModel::Player.Get()) _target = p->gameObject();
    // Written second, so the zombie player wins when both exist.
    if (auto* z = GameModel::PlayerZombie.Get()) _target = z->gameObject();

    WeaponsModel::Init();
    if (!_isDinosaur) {
        _weapon = WeaponTypes(sf::Random::Range(0, 8));
        // None and Sniper both turn into MachineGun, so an armed stickman never starts without a
        // gun and MachineGun takes those draws.
        if (_weapon == WeaponTypes::None || _weapon == WeaponTypes::Sniper) _weapon = WeaponTypes::MachineGun;
        if (_weaponsView) _weaponsView->SetWeapon(_weapon);
        SetFiring(false);
    }
    StartFollow();
    _canBeFriendly = sf::Random::Value() > 0.5f;
    Invoke("FindClosestTarget", 1.f + sf::Random::Value());
}

// ---- helpers ----

const WeaponAnimationsInfo& EnemyStickman::Clips() const {
    // Static because the method returns a reference; a local value would be gone by the time the
    // caller read it.
    static const WeaponAnimationsInfo none;
    auto it = WeaponsAnimationDictionary.find(_weapon);
    return it == WeaponsAnimationDictionary.end() ? none : it->second;
}

const std::string& EnemyStickman::ShootAnimationName() const { return Clips().Shoot; }

void EnemyStickman::Play(const std::string& clip) {
    if (_characterAnimationTop && !clip.empty()) _characterAnimationTop->Play(clip);
}

void EnemyStickman::SetFiring(bool firing) {
    if (_weaponsView) _weaponsView->SetWeaponFiring(firing, true, _weapon);
}

void EnemyStickman::Stop() {
    if (_agent && _agent->IsOnNavMesh()) _agent->SetDestination(transform().Position());
}

// Splits the guns into two hit rules: these score once in StartShoot, the others repeatedly from
// ActionShoot.
bool EnemyStickman::IsSemiAutomatic() const {
    WeaponCategory c = WeaponsModel::GetWeaponsCategory(_weapon);
    return c == WeaponCategory::Pistol || c == WeaponCategory::Rifle;
}

// ---- states ----

void EnemyStickman::StartIdle() {
    SetFiring(false);
    Stop();
    Play(Clips().Idle);
    _stateName = "Idle";
    _action = [this] { ActionIdle(); };
}

void EnemyStickman::ActionIdle() {
    if (!_target) {
        FindClosestTarget();
        return;
    }
    UpdateCanSeeTarget();
    transform().LookAt(_target->transform().Position());
    // Follow can stop at the range, but Idle lets go only 2 m past it: with a range of 10 m it
    // halts at 10 and moves again beyond 12, so it does not switch back and forth.
    if (TargetDistance() > _playerRadiusShoot + 2.f)
        StartFollow();
    // Until its first target choice every armed stickman has the player as its target; one of
    // the player's own team walks up to it then, but never opens fire on it.
    else if (_canSeeTarget && !(_targetIsPlayer && GameModel::PlayerTeam == Team))
        StartShoot();
}

void EnemyStickman::StartFollow() {
    SetFiring(false);
    Play(Clips().Run);
    _stateName = "Follow";
    _action = [this] { ActionFollow(); };
}

void EnemyStickman::ActionFollow() {
    if (!_target) StartIdle();
    if (_characterAnimationTop && !_characterAnimationTop->IsPlaying()) Play(Clips().Run);
    UpdateCanSeeTarget();
    // Inside its range it walks on until the target has been in view for 0.3 s: with a range of 10
    // m and a target at 8 m, it stops only then. Off the navmesh it drops to Idle, from where it
    // may still shoot.
    if (_target && (TargetDistance() > _playerRadiusShoot || _timeSeeingPlayer < 0.3f) && _agent &&
        _agent->IsOnNavMesh()) {
        _agent->SetDestination(_target->transform().Position());
        return;
    }
    StartIdle();
}

void EnemyStickman::StartShoot() {
    _stateName = "Shoot";
    _action = [this] { ActionShoot(); };
    Play(Clips().Shoot);
    SetFiring(true);
    if (_sounds) _sounds->PlaySound(_weapon);
    // The single hit is dealt at once, and the firing view is switched off 0.2 s later without
    // leaving the Shoot state.
    if (IsSemiAutomatic()) {
        CauseDamage();
        Invoke("PauseFiring", 0.2f);
    }
}

void EnemyStickman::ActionShoot() {
    if (!_target) StartIdle();
    UpdateCanSeeTarget();
    if (_target) transform().LookAt(_target->transform().Position());
    // More than 0.03 s must pass since the last hit: at 60 passes a second, 0.017 s is too soon
    // and 0.033 s is enough, so every second pass hits.
    if (Now() - _lastImpactTime > 0.03f && !IsSemiAutomatic()) CauseDamage();
    if (!_target) return;
    float distance = TargetDistance();
    if (distance > _playerRadiusShoot + 2.f || !_canSeeTarget) StartFollow();
    const sf::AnimationState* shoot = _characterAnimationTop ? _characterAnimationTop->GetState(ShootAnimationName()) : nullptr;
    float shootTime = shoot ? shoot->Time() : 0.f;
    // A clip time of 0 marks the end of one play and allows the next. Within 4 m the target need
    // not be in view.
    if (shootTime == 0.f && (distance < 4.f || _canSeeTarget)) StartShoot();
}

void EnemyStickman::PauseFiring() { SetFiring(false); }

void EnemyStickman::ShootStop() {
    SetFiring(false);
    StartIdle();
}

void EnemyStickman::UpdateCanSeeTarget() { UpdateSight(_canSeeTarget, _timeSeeingPlayer, true); }

void EnemyStickman::CauseDamage() {
    if (!_target) return;
    auto damageOf = [](WeaponTypes w) {
        auto it = WeaponsModel::WeaponsDamageDict.find(w);
        return it == WeaponsModel::WeaponsDamageDict.end() ? 0.f : it->second;
    };
    if (_targetIsPlayer) {
        sf::GameObject* player = PlayerObject();
        if (!player) return;
        float damage = damageOf(_weapon);
        if (auto* mover = player->GetComponent<sf::CharacterMover>();
            mover && glm::length(mover->Velocity()) > MOVING_PLAYER_SPEED)
            damage *= MOVING_PLAYER_FACTOR;
        // A damage value of 10 against a player moving faster than 2 m/s falls to 3, and to 0.6 if
        // this NPC's head is also out of view, before the frame time is applied. Having no head
        // renderer counts as out of view.
        if (!_headRenderer || !_headRenderer->IsVisible()) damage *= HIDDEN_HEAD_FACTOR;
        GameModel::DecreaseHealthByAttack(damage * sf::Time::DeltaTime());
        GameModel::OnHealthChangedInvoke();
    } else {
        EnemyBase* enemy = _targetEnemyBase.Get();
        if (!enemy) return;
        float damage = damageOf(_weapon);
        // A weapon with no entry in the damage table, or an entry of 0, still does up to 0.1 to
        // another NPC; against the player it does nothing.
        if (damage == 0.f) damage = 0.1f * sf::Random::Value();
        enemy->GetDamage(damage * sf::Time::DeltaTime(), false);
    }
    _lastImpactTime = Now();
    // The target is tested again because the hit may have destroyed it.
    if (_target) GameFactory::CreateBloodImpact(_target->transform().Position(), transform().Rotation());
}

// ---- friendship ----

bool EnemyStickman::IsEnemyFriendNearStickman() {
    auto* player = GameModel::Player.Get();
    if (!player) return false;
    for (const auto& entry : GameModel::EnemiesList) {
        auto* npc = GameModel::As<EnemyBase>(entry);
        if (npc && npc->IsFriendlyToPlayer() &&
            glm::distance(npc->transform().Position(), player->transform().Position()) < FRIEND_NEAR_PLAYER_DISTANCE)
            return true;
    }
    return false;
}

void EnemyStickman::OnPlayersFriendlySpeech() {
    auto* player = GameModel::Player.Get();
    if (!player) return;
    // An existing friend gets here at any distance, because this comes before the distance test; a
    // stranger 50 m or more away ignores the speech without a log entry.
    if (_friendlyToPlayer) {
        PlayFriendlyDialog();
        return;
    }
    if (DistanceTo(player->gameObject()) >= FRIEND_SPEECH_DISTANCE) return;
    // _canBeFriendly is drawn once in Init, so an NPC refusing for that reason keeps refusing,
    // while one blocked by a nearby friend may agree once that friend is gone.
    if (!_canBeFriendly || IsEnemyFriendNearStickman()) {
        GameModel::LogFlurryEvent("Unsuccessfully tried to make a friend");
        return;
    }
    GameModel::LogFlurryEvent("Made Friend");
    SetFriendly();
    PlayFriendlyDialog();
}

void EnemyStickman::SetFriendly() {
    _friendlyToPlayer = true;
    // The zone that catches the player's shots is 0.75 wide for a friend against 4.27 for an
    // enemy, so near misses count as hits less often; SetEnemy widens it again.
    if (_enemyHitZone) _enemyHitZone->transform().SetLocalScale({0.75f, 5.f, 0.75f});
    FindClosestTarget();
}

void EnemyStickman::SetEnemy() {
    _friendlyToPlayer = false;
    if (_enemyHitZone) _enemyHitZone->transform().SetLocalScale({4.27f, 5.f, 4.27f});
    FindClosestTarget();
}

void EnemyStickman::PlayFriendlyDialog() {
    // Speech repeated within 2 s of the last showing does not restart the bubble.
    if (!(Now() - lastFriendDisplayTime > 2.f)) return;
    if (!_friendSpeechAnimator) return;
    _friendSpeechAnimator->gameObject()->SetActive(true);
    lastFriendDisplayTime = Now();
    _friendSpeechAnimator->Play(FRIEND_SPEECH_STATE, 0, 0.f);
}

void EnemyStickman::OnGetDamage(bool byPlayer) {
    // Only the player's own damage ends a friendship; hits from other NPCs leave it as it is.
    if (_friendlyToPlayer && byPlayer) {
        SetEnemy();
        GameModel::LogFlurryEvent("Made Friend an Enemy");
    }
}

// ---- death ----

void EnemyStickman::OnDie(bool byPlayer) {
    if (GameModel::ScreenshotMode) return;
    if (Team >= 0 && Team < int(GameModel::TeamCounts.size())) --GameModel::TeamCounts[Team];
    GameModel::RemoveEnemy(this);
    // The corpse, the coin and the dropped gun all read this NPC's transform, so they come before
    // Destroy.
    CreateRagdoll();
    GameFactory::CreateFromTemplate(COIN_PICKUP, transform().Position());
    if (byPlayer) {
        GameModel::LastKillTimeByPlayer = Now();
        // Killing one of the player's own team updates the kill time but earns no XP, mission
        // progress or score here.
        if (Team != GameModel::PlayerTeam) {
            GameModel::AddPlayerXp();
            GameModel::LogFlurryEvent("Killed Enemy Stickman");
            if (_isDinosaur)
                MissionObjectivesRegistry::OnObjectiveEvent(_dinoType);
            else
                MissionObjectivesRegistry::OnObjectiveEventKillStickman();
            GameModel::StickmenKilled = GameModel::CountUp(GameModel::StickmenKilled);
            GameModel::OnKillStickmanInvoke();
            GameModel::OnKillEnemyInvoke();
            GameModel::AddScoreForPlayerTeam();
        }
    }
    DropGun();
    sf::SceneManager::Destroy(gameObject());
}

void EnemyStickman::DropGun() {
    if (_weapon == WeaponTypes::None || _weapon == WeaponTypes::Pistol1 || _weapon == WeaponTypes::Pistol2) return;
    glm::vec3 at = _weaponDropPos ? _weaponDropPos->transform().Position() : transform().Position();
    for (const auto* player : {GameModel::Player.Get(), GameModel::PlayerZombie.Get()}) {
        // The gun appears only for a player or zombie player who exists and is closer than 30 m; a
        // death at exactly 30 m leaves none.
        if (!player || DistanceTo(player->gameObject()) >= GUN_DROP_DISTANCE) continue;
        if (auto* pickup = GameFactory::CreateWeaponPickup(_weapon, at)) pickup->SetName(pickup->Name() + "DROPPED!!");
    }
}

void EnemyStickman::CreateRagdoll() {
    const glm::vec3 position = transform().Position();
    const glm::quat rotation = transform().Rotation();
    if (!_ragdollPrefab.Empty()) {
        sf::GameObject* corpse = sf::SceneManager::Instantiate(_ragdollPrefab, position, rotation);
        // Only dinosaur corpses made from a set template get this component; such a template also
        // bypasses the team colours applied below.
        if (corpse && _isDinosaur) corpse->AddComponent<DestroyAfterTimePlayerNotLooking>()->TimerMax = 15.f;
        return;
    }
    sf::GameObject* corpse = GameFactory::CreateRagdoll(position, rotation);
    if (corpse && !_isDinosaur)
        if (auto* setter = corpse->GetComponent<TeamMaterialSetter>()) setter->SetTeam(Team);
}
