#pragma once
// EnemySpider: the big lava-throwing spider. Whatever its team it only ever goes after the
// stickman player: it walks up until the player is within its throwing range and has been in
// plain view for a while, then stands, faces the player and throws a lava ball at every play of
// its throw clip for as long as it sees the player. It deals no damage itself; the balls'
// explosions do. Tough (health 3), it dies into a curled-up corpse.

#include "npc/EnemyBase.h"

#include <functional>
#include <string>

namespace sf {
class Animation;
class NavAgent;
}  // namespace sf

class EnemySpider : public EnemyBase {
    SF_COMPONENT(EnemySpider)
public:
    static constexpr float HEALTH = 3.f;
    static constexpr float WALK_SPEED = 0.5f;  ///< playback rate of the leg cycle
    /// Seconds of unbroken sight of the player before it stops to throw.
    static constexpr float SEEING_TIME_TO_SHOOT = 1.3f;
    /// It only walks on again once the player is this far (metres) past the throwing range.
    static constexpr float RANGE_MARGIN = 2.f;
    /// Nearer than this (metres) it walks no closer, seen or not: it fights from a distance, and
    /// one that walked on while another spider hid the player would end up standing on the
    /// player, where shots start inside its body and never hit it.
    static constexpr float CLOSEST_APPROACH = 4.f;
    /// Up to this distance (metres) a throw is a lob; farther it is a hard throw.
    static constexpr float NEAR_THROW_DISTANCE = 10.f;
    static constexpr float NEAR_THROW_FORCE = 300.f;   ///< newtons over one fixed step
    static constexpr float FAR_THROW_FORCE = 1000.f;   ///< newtons over one fixed step

    void Reflect(sf::Reflector& r) override;

    void OnStart() override;
    void OnDie(bool byPlayer) override;
    void CreateRagdoll() override;

    void Init();
    /// Throws one lava ball from _lavaBallPos along the spider's facing.
    void CreateLavaBall();
    /// For the templates' animation events; the game's own code calls neither.
    void ShootStop();
    void PauseFiring() {}

    void StartIdle();
    void StartFollow();
    void StartShoot();
    void ActionIdle();
    void ActionFollow();
    void ActionShoot();
    void UpdateCanSeePlayer();

    float PlayerRadiusShoot() const { return _playerRadiusShoot; }
    float TimeSeeingPlayer() const { return _timeSeeingPlayer; }
    bool CanSeePlayer() const { return _canSeePlayer; }

    std::string IDLE = "Idle";
    std::string WALK = "Walk";
    std::string SHOOT = "Shoot";
    std::string JUMP_START = "JumpStart";

    sf::Ref<sf::NavAgent> _agent;
    /// Throwing range in metres, drawn between _attackDistMin and _attackDistMax.
    float _playerRadiusShoot = 0.f;
    /// Seconds the player has been seen without a break.
    float _timeSeeingPlayer = 0.f;
    sf::Ref<sf::Animation> _characterAnimation;
    bool _canSeePlayer = false;
    /// Where thrown balls appear: in front of the head.
    sf::Ref<sf::GameObject> _lavaBallPos;
    float _attackDistMin = 12.f;
    float _attackDistMax = 25.f;

private:
    void Play(const std::string& clip);
    void Stop();
    /// The "Shoot" clip's playback time: 0 before it plays, once it has ended, or once another
    /// clip took its place.
    float ShootTime() const;

};
