#pragma once
// StickmanSounds: a stickman's voice and single shots — the one-shot shot sound of semi-automatic
// weapons (automatic ones loop on their WeaponFiring instead) and a hurt sound that never
// overlaps the previous one.

#include "core/WeaponsModel.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetRef.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

class StickmanSounds : public sf::Component {
    SF_COMPONENT(StickmanSounds)
public:
    /// Folder of the one-shot sound templates.
    static inline const std::string SOUNDS_PATH = "Sounds/";

    void Reflect(sf::Reflector& r) override;

    /// Creates the weapon's one-shot sound here: "Sounds/Pistol" for either pistol,
    /// "Sounds/Shotgun" for the shotgun, nothing for the others.
    void PlaySound(WeaponTypes weapon);
    /// One hurt clip, chosen with equal chances, unless one is still playing.
    void PlayGetDamage();

    sf::Ref<sf::AudioSource> _getDamageAudioSource;
    std::vector<sf::AssetRef<sf::AudioClip>> _getDamageClips;
};
