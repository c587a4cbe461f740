#pragma once
// EnemyStickman: the armed stickman NPC. It carries one gun, chases its target over the navmesh,
// shoots it with its gun's rules (one hit per shot for pistols and rifles, a stream of hits for
// automatic guns), can be befriended by the player's friendly speech until the player hurts it,
// and dies into a team-coloured ragdoll that leaves a coin and, near the player, its gun.

#include "core/GameEnums.h"
#include "core/WeaponAnimationsInfo.h"
#include "core/WeaponsModel.h"
#include "npc/EnemyBase.h"
#include "platform/reflect/FieldCodec.h"

#include <functional>
#include <map>
#include <string>

namespace sf {
class Animation;
class Animator;
class MeshRenderer;
class NavAgent;
}  // namespace sf
class StickmanSounds;
class StickmanWeaponsView;

class EnemyStickman : public EnemyBase {
    SF_COMPONENT(EnemyStickman)
public:
    /// Farther than this from the player (metres), the friendly speech is not heard.
    static constexpr float FRIEND_SPEECH_DISTANCE = 50.f;
    /// Only one friend at a time within this distance of the player (metres).
    static constexpr float FRIEND_NEAR_PLAYER_DISTANCE = 100.f;
    /// A dying NPC drops its gun only closer than this to a player (metres).
    static constexpr float GUN_DROP_DISTANCE = 30.f;
    static constexpr float MOVING_PLAYER_SPEED = 2.f;  ///< m/s
    static constexpr float MOVING_PLAYER_FACTOR = 0.3f;
    static constexpr float HIDDEN_HEAD_FACTOR = 0.2f;
    static inline const std::string COIN_PICKUP = "Game/PickupCoin";
    static inline const std::string FRIEND_SPEECH_STATE = "EnemyFriendSpeech";

    void Reflect(sf::Reflector& r) override;

    void OnStart() override;
    void OnUpdate() override;
    void OnDisableOverride() override;
    void OnGetDamage(bool byPlayer) override;
    void OnDie(bool byPlayer) override;
    void CreateRagdoll() override;

    void Init();
    void OnPlayersFriendlySpeech();
    void PauseFiring();
    void ShootStop();

    void StartIdle();
    void StartFollow();
    void StartShoot();
    void ActionIdle();
    void ActionFollow();
    void ActionShoot();
    void CauseDamage();
    void UpdateCanSeeTarget();

    void SetFriendly();
    void SetEnemy();
    void PlayFriendlyDialog();
    /// Some befriended NPC is closer than FRIEND_NEAR_PLAYER_DISTANCE to the player.
    static bool IsEnemyFriendNearStickman();

    const std::string& ShootAnimationName() const;
    WeaponTypes Weapon() const { return _weapon; }
    bool CanSeeTarget() const { return _canSeeTarget; }
    bool CanBeFriendly() const { return _canBeFriendly; }

    // Clip names of the dinosaur variant.
    std::string SHOOT = "Shoot";
    std::string RUN = "Run";
    std::string IDLE = "Idle";
    std::string JUMP_START = "JumpStart";

    sf::Ref<sf::NavAgent> _agent;
    /// Shooting range in metres, a whole number from 7 to 14.
    float _playerRadiusShoot = 0.f;
    /// Seconds the target has been seen without a break.
    float _timeSeeingPlayer = 0.f;
    sf::Ref<sf::Animation> _characterAnimationTop;
    WeaponTypes _weapon = WeaponTypes::None;
    sf::Ref<StickmanWeaponsView> _weaponsView;
    bool _canSeeTarget = false;
    /// Scene clock of the last hit dealt.
    float _lastImpactTime = 0.f;
    sf::Ref<StickmanSounds> _sounds;
    sf::Ref<sf::GameObject> _weaponDropPos;
    /// Child tagged "EnemyHitZone" that the player's shots count as this NPC.
    sf::Ref<sf::GameObject> _enemyHitZone;
    bool _canBeFriendly = false;
    sf::Ref<sf::Animator> _friendSpeechAnimator;
    /// Scene clock when the speech bubble was last shown.
    float lastFriendDisplayTime = 0.f;
    std::map<WeaponTypes, WeaponAnimationsInfo> WeaponsAnimationDictionary;
    /// Whether a camera sees it decides how hard this NPC hits the player.
    sf::Ref<sf::MeshRenderer> _headRenderer;
    bool _isDinosaur = false;
    /// Corpse used instead of the factory's ragdoll when set.
    sf::TemplateRef _ragdollPrefab;
    DinosaurTypes _dinoType = DinosaurTypes::None;

private:
    const WeaponAnimationsInfo& Clips() const;
    void Play(const std::string& clip);
    void SetFiring(bool firing);
    void Stop();
    bool IsSemiAutomatic() const;
    void DropGun();

};
