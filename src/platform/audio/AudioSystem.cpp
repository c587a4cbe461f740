/*
 * Turns each frame's unscaled time into a whole number of samples and moves the playing sources on
 * by that many. The samples are summed in a reused buffer and submitted only if the output wants
 * them; otherwise the sources advance silently. Both volumes are process-wide values read at mix
 * time, so a change takes effect with the next mix.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace sf {

SF_REGISTER_SYSTEM(AudioSystem);

namespace {
float g_volume = 1.f;

// NaN is caught first because std::clamp would hand it back unchanged, and it would then spoil
// every sample it scales.
float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

float AudioListener::Volume() { return g_volume; }
void AudioListener::SetVolume(float v) { g_volume = Clamp01(v); }
namespace {
float g_master = 1.f;
}
float AudioListener::MasterVolume() { return g_master; }
void AudioListener::SetMasterVolume(float v) { g_master = Clamp01(v); }

void AudioMixer::Add(AudioSource* s) {
    // A source listed twice would be rendered twice per mix, and so also moved on twice.
    if (std::find(_sources.begin(), _sources.end(), s) == _sources.end()) _sources.push_back(s);
}

void AudioMixer::Remove(AudioSource* s) { std::erase(_sources, s); }

template <class F> void AudioMixer::ForLive(F&& f) {
    // A source may be stopped or disabled meanwhile; walk a copy and skip what went quiet.
    _walk = _sources;
    for (AudioSource* s : _walk)
        if (s->IsActiveAndEnabled() && s->IsPlaying() && !s->Held()) f(s);
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.f);
    ForLive([&](AudioSource* s) { s->Render(out, frames, 1.f); });
    const float g = AudioListener::Volume() * AudioListener::MasterVolume();
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i] * g, -1.f, 1.f);
}

void AudioMixer::Skip(int frames) {
    ForLive([&](AudioSource* s) { s->Render(nullptr, frames, 1.f); });
}

AudioSystem::AudioSystem() : _output(std::make_unique<NullAudioOutput>()) {
    // A fresh engine starts at full volume.
    AudioListener::SetVolume(1.f);
}

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Instance();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> out) {
    // Null selects the silent output, so _output is never null and Advance can use it unchecked.
    _output = out ? std::move(out) : std::make_unique<NullAudioOutput>();
}

void AudioSystem::Advance(float) {
    // The audio clock ignores the time scale (see the header); the pause is applied per source.
    _carry += double(Time::UnscaledDeltaTime()) * AudioClip::SampleRate;
    // The small tolerance absorbs rounding: a carry of 734.9999995 gives 735 frames, not 734, and
    // leaves -0.0000005 to be made up next time.
    const int frames = int(std::floor(_carry + 1e-6));
    if (frames <= 0) return;
    _carry -= frames;
    if (_output->WantsSamples()) {
        _buffer.resize(size_t(frames));
        _mixer.Mix(_buffer.data(), frames);
        _output->Submit(_buffer.data(), frames);
    } else {
        _mixer.Skip(frames);
    }
}

}  // namespace sf
