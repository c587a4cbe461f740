/*
 * Each frame a silent source gets a clip drawn from the list, so groans follow one another without
 * a pause and the same clip may come twice running.
 */
#include "world/ZombieIdleSounds.h"

#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"

SF_REGISTER_COMPONENT(ZombieIdleSounds);

void ZombieIdleSounds::Reflect(sf::Reflector& r) {
    r.Field("_audioSource", _audioSource);
    r.Field("_clips", _clips);
}

void ZombieIdleSounds::Update() {
    if (!_audioSource || _clips.empty() || _audioSource->IsPlaying()) return;
    auto& clip = _clips[size_t(sf::Random::Range(0, int(_clips.size()) - 1))];
    // When the clip cannot be set nothing is played, and the source, still silent, gets a new draw
    // on the next frame.
    if (_audioSource->SetClip(clip.name)) _audioSource->Play();
}
