#pragma once
// EnemyStickmanZombie: the small, slow zombie stickman. It never walks straight at its target:
// it heads for a flank point near it, redrawn on its own period, and after every swing wanders
// off to a fresh one for a moment before taking up the chase again. Its bite lands a moment
// into the swing on the player or on the hostile NPC it has chosen. Zombies that stray too far
// from the player are taken out of the arena (counted as a kill), and a zombie the player kills
// adds to the lifetime zombie kill count.

#include "core/GameEnums.h"
#include "npc/EnemyBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/AssetRef.h"
#include "platform/reflect/FieldCodec.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace sf {
class Animation;
class AudioSource;
class NavAgent;
}  // namespace sf

class EnemyStickmanZombie : public EnemyBase {
    SF_COMPONENT(EnemyStickmanZombie)
public:
    static constexpr float HEALTH = 0.5f;
    /// How far the target may be (metres) when the delayed bite of a swing lands.
    static constexpr float BITE_REACH = 2.f;
    /// Seconds from the start of a swing to its bite.
    static constexpr float BITE_DELAY = 0.2f;
    /// Health bars per second of a bite at its strongest (times a random fraction).
    static constexpr float BITE_DAMAGE = 10.f;
    /// Farther than this from the player (metres) a zombie is taken out of the arena.
    static constexpr float MAX_PLAYER_DISTANCE = 200.f;
    static constexpr float CORPSE_SECONDS = 15.f;
    /// A flank ends when the zombie is this close to its flank point, horizontally (metres).
    static constexpr float FLANK_REACHED = 1.f;
    /// Longest wander after a swing (seconds).
    static constexpr float FLANK_TIME_MAX = 3.f;
    /// Follow turns into a swing this much (metres) past the attack distance when off the mesh.
    static constexpr float ATTACK_MARGIN = 0.5f;

    void Reflect(sf::Reflector& r) override;

    void OnStart() override;
    void OnDie(bool byPlayer) override;
    void CreateRagdoll() override;

    void Init();
    /// Takes the zombie out of the arena without a corpse; it still counts as a kill.
    void OnDieNoRagdoll();
    /// Called from the templates' animation events only.
    void ShootAttack();
    void PauseFiring() {}

    void NewFlank();
    void DestroyIfTooFarAway();

    void StartIdle();
    void StartFollow();
    void StartAttack();
    void StartActionFlank();
    void ActionIdle();
    void ActionFollow();
    void ActionAttack();
    void ActionFlank();
    void TryCauseDamageFromAttack();
    void CausePlayerDamage();

    float LastImpactTime() const { return _lastImpactTime; }
    const glm::vec3& FlankPos() const { return _flankPos; }
    /// Seconds between two flank points; fixed for each zombie when it starts.
    float FlankPeriod() const { return _flankPeriod; }

    sf::Ref<sf::AudioSource> _audioSourceAttack;
    std::vector<sf::AssetRef<sf::AudioClip>> _clipsAttack;
    sf::Ref<sf::NavAgent> _agent;
    sf::Ref<sf::Animation> _characterAnimation;
    std::vector<std::string> _attackAnimationNames;
    /// The attack clip in use; replaced by the one drawn from _attackAnimationNames.
    std::string ATTACK = "Attack";
    std::string MOVE = "Run";
    std::string IDLE = "Idle";
    std::string JUMP_START = "JumpStart";
    /// Scene clock of the last bite.
    float _lastImpactTime = 0.f;
    float _minAttackDist = 3.f;
    int _attackIndex = 0;
    float _speedMin = 1.f, _speedMax = 2.f;  ///< m/s
    glm::vec3 _flankPos{0.f};
    /// Half-width (metres) of the square around the target in which flank points are drawn.
    float _flankRadius = 46.f;
    /// Corpse; none is made when empty.
    sf::TemplateRef _ragdoll;
    bool _isDinosaur = false;
    DinosaurTypes _dinoType = DinosaurTypes::None;
    /// Seconds spent in the current flank, and the length drawn for it.
    float _timerFlank = 0.f;
    float _timerFlankMax = 1.f;

private:
    void Play(const std::string& clip);
    void GoTo(const glm::vec3& point);
    /// Where following and swinging lead, and what the after-swing test measures to: the flank
    /// point, or the target itself until a first flank point has been drawn (the default point
    /// is the world origin, nowhere near anything).
    glm::vec3 FlankPoint() const;
    void GoToFlankPos();
    /// Already on its way out: a second death in the same frame must not count twice.
    bool Dying() const;

    float _flankPeriod = 1.f;
    bool _hasFlankPos = false;
};
