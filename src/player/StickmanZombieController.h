#pragma once
// StickmanControllerZombie: the player when it plays the zombie team. It has no weapon: the fire
// control bites the NPC right in front of it, which hurts the NPC and heals the zombie. It walks,
// turns and keeps to the ground like the armed player, plays its clips on two animation players
// (upper body and legs, the legs borrowing the upper body's clips) and falls as a zombie ragdoll
// when its health drops below 0.

#include "core/WeaponAnimationsInfo.h"
#include "core/WeaponsModel.h"
#include "platform/scene/Component.h"

#include <map>
#include <string>

namespace sf {
class Animation;
class Camera;
class CharacterMover;
class Joystick;
}  // namespace sf
class HitTarget;
class StickmanSounds;

class StickmanControllerZombie : public sf::Component {
    SF_COMPONENT(StickmanControllerZombie)
public:
    /// A bite reaches targets strictly closer than this, metres.
    static constexpr float BITE_RANGE = 5.f;
    /// Least scene-clock gap between two bites, seconds.
    static constexpr float BITE_INTERVAL = 0.03f;
    /// One press bites for at most this long, seconds.
    static constexpr float BITE_DURATION = 0.32f;
    /// Health bars per second dealt to a red or blue stickman; zombies take a third of it.
    static constexpr float BITE_DAMAGE = 30.f;
    static constexpr float BITE_DAMAGE_ZOMBIE = 10.f;
    /// Health bars per second a bite gives back.
    static constexpr float BITE_HEAL = 10.f;

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    void ShootShart();
    void ShootStop();
    void OnRotate180();
    /// The live target in the line of fire, or null.
    HitTarget* EnemyInFront() const;
    void OnGetDamage(bool attack);
    void PlayAnimationTop(const std::string& animationName);
    void PlayAnimationLegs(const std::string& animationName);
    void ShootCapture();

    /// Hooks the zombie to a HUD's fire button, turn button and joystick; any may be null.
    void AttachControls(sf::GameObject* shootButton, sf::GameObject* turnButton, sf::Joystick* joystick);

    bool IsShooting() const { return _shooting; }
    bool IsRunning() const { return _running; }
    /// Names of the clips each animation player shows now (empty before the first).
    const std::string& TopClip() const { return _topClip; }
    const std::string& LegsClip() const { return _legsClip; }

    sf::Ref<sf::CharacterMover> cc;
    sf::Ref<sf::Animation> _characterAnimationTop;
    sf::Ref<sf::Animation> _characterAnimationLegs;
    std::string SHOOT = "Shoot";
    std::string RUN = "Run";
    std::string IDLE = "Idle";
    /// Scene-clock seconds of the last bite pass.
    float _lastImpactTime = 0.f;
    sf::Ref<StickmanSounds> _sounds;
    sf::Ref<sf::Camera> _camera;
    /// m/s along the facing at full vertical deflection.
    float _walkSpeed = 4.f;
    std::map<WeaponTypes, WeaponAnimationsInfo> WeaponsAnimationDictionary;

private:
    void KeepOnGround();
    void Bite();
    void UpdateLocomotion();
    void Die();
    void AttachToHud();
    float JoystickHorizontal() const;
    static bool ShowsPlayingClip(sf::Animation* player, const std::string& current, const std::string& name);

    bool _shooting = false;
    bool _running = false;
    bool _dead = false;
    bool _controlsAttached = false;
    sf::Ref<sf::Joystick> _joystick;
    std::string _topClip, _legsClip;
};
