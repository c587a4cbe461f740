#pragma once
// EnemyStickmanMelee: the small stickman with a hand weapon (bat, knife or pipe). Whatever its
// team it only ever goes after the stickman player: it runs at the player once within detection
// range, swings when close, and the swing only hurts if the player is still within reach a moment
// later. It dies into a ragdoll and lets its weapon fall as a loose physical object.

#include "npc/EnemyBase.h"

#include <functional>
#include <string>
#include <vector>

namespace sf {
class Animation;
class NavAgent;
}  // namespace sf

class EnemyStickmanMelee : public EnemyBase {
    SF_COMPONENT(EnemyStickmanMelee)
public:
    /// A follow turns into a swing this much (metres) past the attack distance.
    static constexpr float SWING_START_MARGIN = 0.5f;
    /// Swinging goes on until the player is this much (metres) past the attack distance; a blow
    /// reaches as far, so every swing it makes can land.
    static constexpr float SWING_MARGIN = 1.f;
    /// Seconds from the start of a swing to its hit.
    static constexpr float HIT_DELAY = 0.2f;
    /// Pursuit goes on this much (metres) past the detection range before giving up.
    static constexpr float GIVE_UP_MARGIN = 20.f;
    static constexpr float MIN_SPEED = 5.5f;  ///< m/s
    static constexpr float MAX_SPEED = 6.f;   ///< m/s
    static constexpr float MOVING_PLAYER_SPEED = 2.f;  ///< m/s
    static constexpr float MOVING_PLAYER_FACTOR = 0.3f;
    static constexpr float CORPSE_SECONDS = 15.f;
    static constexpr float HEALTH = 0.5f;

    void Reflect(sf::Reflector& r) override;

    void OnStart() override;
    void OnDie(bool byPlayer) override;
    void CreateRagdoll() override;

    void Init();
    /// Called from the templates' animation events only.
    void ShootAttack();
    void PauseFiring() {}

    void StartIdle();
    void StartFollow();
    void StartAttack();
    void ActionIdle();
    void ActionFollow();
    void ActionAttack();
    void TryCauseDamageFromAttack();
    void CausePlayerDamage();

    float MinAttackDist() const { return _minAttackDist; }
    /// How far the player may be (metres) when the delayed hit of a swing lands.
    float HitReach() const { return _minAttackDist + SWING_MARGIN; }
    float MinDetectDist() const { return _minDetectDist; }
    float LastImpactTime() const { return _lastImpactTime; }
    /// The hand weapon kept from _weapons, or null once none is left.
    sf::GameObject* Weapon() const;

    std::string IDLE = "Idle";
    std::string RUN = "Run";
    std::string ATTACK = "Attack";
    std::string JUMP_START = "JumpStart";

    sf::Ref<sf::NavAgent> _agent;
    sf::Ref<sf::Animation> _characterAnimation;
    /// Scene clock of the last hit on the player.
    float _lastImpactTime = 0.f;
    std::vector<sf::Ref<sf::GameObject>> _weapons;
    int weaponIndexToSet = 0;
    float _minAttackDist = 3.f;

private:
    void Play(const std::string& clip);
    void Stop();
    void DropWeapon();

};
