#pragma once
// StickmanWeaponsView: dresses a stickman with the weapon it holds — the weapon model, the arm
// pose that holds it, and that weapon's firing effect. The player's view also follows the weapons
// the player collects.

#include "core/WeaponsModel.h"
#include "player/ObjectGroupController.h"
#include "player/WeaponFiring.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

class StickmanWeaponsView : public sf::Component {
    SF_COMPONENT(StickmanWeaponsView)
public:
    /// Prefix of the arm-pose group names ("ArmsPistol").
    static inline const std::string ARMS = "Arms";

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Shows the weapon's model and the arm pose that holds it, hiding the others.
    void SetWeapon(WeaponTypes weaponType);
    /// Switches the last effect off and, when firing, the weapon's effect on. Nothing changes
    /// while the game is paused or in screenshot mode. setArmsAnimation is accepted for callers
    /// and has no effect.
    void SetWeaponFiring(bool isFiring, bool setArmsAnimation, WeaponTypes weaponType);
    WeaponFiring* ActiveFiringEffect() const { return _activeFiringEffect.Get(); }

    /// One group per arm pose, named ARMS + the ArmTypes name.
    sf::Ref<ObjectGroupController> _armsGroup;
    /// One group per weapon model, named like the WeaponTypes value.
    sf::Ref<ObjectGroupController> _weaponsGroup;
    std::vector<sf::Ref<WeaponFiring>> _weaponsFiringEffects;
    /// Only the player's view follows GameModel.OnCollectWeapon.
    bool _isPlayer = false;

private:
    sf::Ref<WeaponFiring> _activeFiringEffect;
};
