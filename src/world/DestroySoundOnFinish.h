#pragma once
// DestroySoundOnFinish: removes a one-shot sound's object once its source has gone quiet.

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

class DestroySoundOnFinish : public sf::Component {
    SF_COMPONENT(DestroySoundOnFinish)
public:
    void Reflect(sf::Reflector& r) override;
    void Update() override;

    sf::Ref<sf::AudioSource> _audio;
};
