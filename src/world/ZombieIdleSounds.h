#pragma once
// ZombieIdleSounds: keeps a zombie groaning — whenever its source is quiet, one of the clips,
// chosen with equal chances, is played.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetRef.h"
#include "platform/scene/Component.h"

#include <vector>

class ZombieIdleSounds : public sf::Component {
    SF_COMPONENT(ZombieIdleSounds)
public:
    void Reflect(sf::Reflector& r) override;
    void Update() override;

    sf::Ref<sf::AudioSource> _audioSource;
    std::vector<sf::AssetRef<sf::AudioClip>> _clips;
};
