#pragma once
// WeaponFiring: the firing effect of one weapon model — muzzle flash, ejected shells and, for
// continuous fire, a looping shot sound. The loop is never restarted between bursts: switching
// off fades it to silence while it keeps running, so the next burst resumes at once.

#include "core/WeaponsModel.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Component.h"

class WeaponFiring : public sf::Component {
    SF_COMPONENT(WeaponFiring)
public:
    /// Volume lost per second while fading out.
    static constexpr float FADE_PER_SECOND = 2.f;

    void Reflect(sf::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Switches flash, shells and sound of this weapon model.
    void SetFiringEnabled(bool isEnabled);
    bool IsFiring() const { return _isFiring; }

    /// Sound routine while firing or silent: nothing to do.
    void NoSoundAction();
    /// Sound routine after firing: lowers the volume towards silence.
    void DecreaseVolumeAction();

    sf::Ref<sf::ParticleEmitter> _shells;
    /// The muzzle flash.
    sf::Ref<sf::GameObject> _firingEffect;
    WeaponTypes WeaponType = WeaponTypes::None;
    /// Volume while firing, 0..1.
    float _audioVolume = 0.75f;

private:
    using SoundAction = void (WeaponFiring::*)();
    sf::Ref<sf::AudioSource> _audio;
    SoundAction _soundAction = &WeaponFiring::NoSoundAction;
    bool _isFiring = false;
    bool _switched = false;  // someone switched it before Start: keep their choice
};
