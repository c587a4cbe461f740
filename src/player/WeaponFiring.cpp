#include "player/WeaponFiring.h"

#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"

#include <algorithm>

SF_REGISTER_COMPONENT(WeaponFiring);

void WeaponFiring::Reflect(sf::Reflector& r) {
    r.Field("_shells", _shells);
    r.Field("_firingEffect", _firingEffect);
    r.Field("WeaponType", WeaponType);
    r.Field("_audioVolume", _audioVolume);
    r.Method("NoSoundAction", &WeaponFiring::NoSoundAction);
    r.Method("DecreaseVolumeAction", &WeaponFiring::DecreaseVolumeAction);
}

// The source sits on this object; looking it up here rather than in Start lets a caller that
// starts first (an NPC picking its weapon) switch the effect with its sound.
void WeaponFiring::Awake() {
    _soundAction = &WeaponFiring::NoSoundAction;
    _audio = GetComponent<sf::AudioSource>();
}

void WeaponFiring::Start() {
    if (!_switched) SetFiringEnabled(false);
}

void WeaponFiring::Update() { (this->*_soundAction)(); }

void WeaponFiring::SetFiringEnabled(bool isEnabled) {
    _switched = true;
    _isFiring = isEnabled;
    if (_shells) {
        // A single shot is often over before the emitter's rate yields a shell; eject one at once.
        if (isEnabled && !_shells->IsEmitting()) _shells->Emit(1);
        _shells->SetEmitting(isEnabled);
    }
    if (_firingEffect) _firingEffect->SetActive(isEnabled);
    if (!_audio) return;
    if (isEnabled) {
        _soundAction = &WeaponFiring::NoSoundAction;
        if (!_audio->IsPlaying()) _audio->Play();
        _audio->SetVolume(_audioVolume);
    } else {
        _soundAction = &WeaponFiring::DecreaseVolumeAction;
    }
}

void WeaponFiring::NoSoundAction() {}

void WeaponFiring::DecreaseVolumeAction() {
    if (!_audio) return;
    _audio->SetVolume(std::max(0.f, _audio->Volume() - FADE_PER_SECOND * sf::Time::DeltaTime()));
}
