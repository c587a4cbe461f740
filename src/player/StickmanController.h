#pragma once
// StickmanController: the armed player stickman of the blue or red team. It turns the on-screen
// controls and keys into turning, walking and firing, keeps the character on the ground, picks
// the body clip for the weapon in hand, finds what the player aims at along a fan of 17
// horizontal rays, deals the weapon's damage, spends ammunition and food, leaves impacts, rolls
// the arena start weapon and turns the player into a ragdoll when its health falls below 0.

#include "core/GameEnums.h"
#include "core/WeaponAnimationsInfo.h"
#include "core/WeaponsModel.h"
#include "platform/scene/Component.h"

#include <glm/glm.hpp>

#include <map>
#include <string>

namespace sf {
class Animation;
class Camera;
class CharacterMover;
class Joystick;
}  // namespace sf
class GameUIView;
class GameUIViewLevels;
class HitTarget;
class StickmanSounds;
class StickmanWeaponsView;
class TeamMaterialSetter;

class StickmanController : public sf::Component {
    SF_COMPONENT(StickmanController)
public:
    /// Heights of the lowest and highest ray of the line of fire, metres from the player's position.
    static constexpr int LINE_OF_FIRE_LOW = -9;
    static constexpr int LINE_OF_FIRE_HIGH = 7;
    /// Reach of every shot ray, metres.
    static constexpr float SHOT_RANGE = 400.f;
    /// Least scene-clock gap between two hit passes, seconds.
    static constexpr float IMPACT_INTERVAL = 0.03f;
    /// Objects on this layer take no bullet impacts.
    static constexpr int NO_IMPACT_LAYER = 10;

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    void ShootShart();
    void ShootStop();
    void OnRotate180();
    void OnBeginPressLR();
    void OnEndPressLR();
    /// Normalised horizontal finger (or mouse) position for swipe turning, 0..1.
    float GetFingerXForLR() const;
    /// The live target in the line of fire, or null.
    HitTarget* EnemyInFront() const;
    void OnGetDamage(bool attack);
    void TryAddStartWeapon();
    void AddStartWeapon();
    void ShootCapture();

    /// Hooks the player to a HUD's fire button, turn button, turn strip and joystick; any may be
    /// null. Done at start with the arena HUD's controls.
    void AttachControls(sf::GameObject* shootButton, sf::GameObject* turnButton, sf::GameObject* turnStrip,
                        sf::Joystick* joystick);

    const std::string& ShootAnimationName() const;
    bool IsShooting() const { return _shooting; }
    bool IsRunning() const { return _running; }

    sf::Ref<sf::CharacterMover> cc;
    sf::Ref<sf::Animation> _characterAnimationTop;
    sf::Ref<StickmanWeaponsView> _weaponsView;
    /// Scene-clock seconds of the last hit pass.
    float _lastImpactTime = 0.f;
    /// The arena HUD, taken from GameUIView::Instance at start.
    sf::Ref<GameUIView> _gameView;
    /// The level-mode HUD; a level's player finds the one of "GameLevels" at start.
    sf::Ref<GameUIViewLevels> _gameViewLevels;
    sf::Ref<StickmanSounds> _sounds;
    sf::Ref<sf::Camera> _camera;
    sf::Ref<TeamMaterialSetter> _materialSetter;
    sf::Ref<sf::GameObject> _frontPoint;
    /// m/s along the facing at full vertical deflection.
    float _walkSpeed = 4.f;
    std::map<WeaponTypes, WeaponAnimationsInfo> WeaponsAnimationDictionary;

    static inline sf::Ref<StickmanController> Instance;

    bool _pressLR = false;
    float _mouseOldLRPosX = 0.f;
    /// Joystick turning waits for the primary pointer's release after a swipe.
    bool needMouseUp = false;

private:
    const WeaponAnimationsInfo& AnimationsOf(WeaponTypes weapon) const;
    void Play(const std::string& clip);
    void KeepOnGround(float verticalDelta);
    void Turn();
    void UpdateShooting();
    void ProcessHits();
    void UpdateLocomotion();
    void RunOutOfAmmo();
    void Die();
    float JoystickHorizontal() const;
    void HideAmmoBar();
    void AttachToHud();

    bool _shooting = false;
    bool _running = false;
    sf::Ref<sf::Joystick> _joystick;
    bool _controlsAttached = false;
    bool _dead = false;
};
