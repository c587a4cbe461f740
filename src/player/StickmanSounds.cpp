/*
 * Spawns a weapon's shot as a separate sound object at the stickman's position, while hurt clips
 * share one audio source whose playing state keeps them from overlapping.
 */
#include "player/StickmanSounds.h"

#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"
#include "world/GameFactory.h"

SF_REGISTER_COMPONENT(StickmanSounds);

void StickmanSounds::Reflect(sf::Reflector& r) {
    r.Field("_getDamageAudioSource", _getDamageAudioSource);
    r.Field("_getDamageClips", _getDamageClips);
    r.Method("PlayGetDamage", &StickmanSounds::PlayGetDamage);
}

void StickmanSounds::PlaySound(WeaponTypes weapon) {
    std::string name;
    switch (weapon) {
        case WeaponTypes::Pistol1:
        case WeaponTypes::Pistol2: name = "Pistol"; break;
        case WeaponTypes::Shotgun: name = "Shotgun"; break;
        default: return;
    }
    GameFactory::CreateFromTemplate(SOUNDS_PATH + name, transform().Position());
}

void StickmanSounds::PlayGetDamage() {
    if (!_getDamageAudioSource || _getDamageAudioSource->IsPlaying() || _getDamageClips.empty()) return;
    // The upper bound is inclusive, hence the - 1: three clips give indices 0 to 2. The empty
    // check above keeps it from becoming -1.
    auto& clip = _getDamageClips[size_t(sf::Random::Range(0, int(_getDamageClips.size()) - 1))];
    _getDamageAudioSource->PlayOneShot(clip.name);
}
