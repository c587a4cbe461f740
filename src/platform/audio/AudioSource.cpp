/*
 * Keeps the playback position of one main clip and a list of one-shots, and adds their samples to
 * a caller's buffer. Enabling registers the source with the current mixer, if there is one, and
 * disabling stops it and takes it out. Render is what moves time on: Play, SetTime and Stop only
 * change the state it reads. Render doesn't consult Held, so its caller has to skip a source that
 * is held.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace sf {

SF_REGISTER_COMPONENT(AudioSource);

namespace {

// Adds samples of a clip from pos on; returns how many it took (fewer when the clip ends).
int64_t AddFrom(const AudioClip& clip, int64_t pos, float* out, int64_t frames, float gain) {
    const int64_t n = std::min<int64_t>(frames, clip.SampleCount() - pos);
    // With a null out the samples are never requested, so a silent run advances without triggering
    // synthesis. The count is the same either way.
    if (out && n > 0) {
        const float* s = clip.Samples().data() + pos;
        for (int64_t i = 0; i < n; ++i) out[i] += s[i] * gain;
    }
    return std::max<int64_t>(n, 0);
}

}  // namespace

void AudioSource::Reflect(Reflector& r) {
    r.Field("_clip", _clip);
    r.Field("_volume", _volume);
    r.Field("_loop", _loop);
    r.Field("_playOnAwake", _playOnAwake);
    r.Field("_ignorePause", _ignorePause);
    r.Method("Play", &AudioSource::Play);
    r.Method("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    // Reflection writes the field directly, so the value is passed through the setter once to
    // clamp it.
    SetVolume(_volume);
    if (!_clip.Empty() && !_clipData) _clipData = AudioClip::Find(_clip.name);
}

void AudioSource::OnEnable() {
    if (auto* sys = AudioSystem::Current()) sys->Mixer().Add(this);
    // Runs on every enable, not just the first, so re-enabling the object restarts the clip from
    // zero.
    if (_playOnAwake && _clipData) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* sys = AudioSystem::Current()) sys->Mixer().Remove(this);
}

void AudioSource::Play() {
    if (!_clipData) {
        Log::Warningf("{}: AudioSource has no clip to play", Name());
        return;
    }
    // An empty clip never counts as playing, so nobody waits for it to end.
    _playing = _clipData->SampleCount() > 0;
    _pos = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warningf("{}: PlayOneShot without a clip", Name());
        return;
    }
    if (clip->SampleCount() > 0) _oneShots.push_back(OneShot{std::move(clip), 0, std::max(0.f, volumeScale)});
}

bool AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    auto clip = AudioClip::Find(clipName);
    if (clip) PlayOneShot(std::move(clip), volumeScale);
    return clip != nullptr;
}

void AudioSource::Stop() {
    _playing = false;
    _pos = 0;
    _oneShots.clear();
}

float AudioSource::Time() const { return _playing ? float(_pos) / AudioClip::SampleRate : 0.f; }

void AudioSource::SetTime(float seconds) {
    if (!_clipData || !std::isfinite(seconds)) return;
    // Seeking doesn't start playback, and Play resets the position, so call this after Play. The
    // very end is allowed: the next Render then wraps or stops.
    _pos = std::clamp<int64_t>(std::llround(double(seconds) * AudioClip::SampleRate), 0, _clipData->SampleCount());
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Also ends the one-shots, not just the main clip.
    Stop();  // the old clip's position means nothing for the new one
    _clipData = std::move(clip);
    _clip.name = _clipData ? _clipData->Name() : std::string();
}

bool AudioSource::SetClip(const std::string& clipName) {
    auto clip = AudioClip::Find(clipName);
    if (!clip) return false;
    SetClip(std::move(clip));
    // The other overload stored only the last part of the path; the full name is needed to find
    // the sound again.
    _clip.name = clipName;
    return true;
}

// NaN is handled first because clamp would let it through.
void AudioSource::SetVolume(float v) { _volume = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

bool AudioSource::Held() const { return !_ignorePause && (Time::TimeScale() <= 0.f || Time::Frozen()); }

void AudioSource::Render(float* out, int frames, float gain) {
    const float g = gain * _volume;
    // The check for samples matters: a looping clip of length zero would never fill the buffer and
    // the loop below would not end.
    if (_playing && _clipData && _clipData->SampleCount() > 0) {
        const int64_t n = _clipData->SampleCount();
        int64_t done = 0;
        while (done < frames) {
            // A looping clip may wrap several times per call. With 1000 samples, position 900 and
            // 735 frames, it takes 100, wraps, takes 635 and stops at 635.
            const int64_t took = AddFrom(*_clipData, _pos, out ? out + done : nullptr, frames - done, g);
            _pos += took;
            done += took;
            if (_pos < n) continue;
            if (_loop) {
                _pos = 0;
            } else {
                _playing = false;
                _pos = 0;
                break;
            }
        }
    }
    // One-shots ignore _loop and each starts at the beginning of this buffer; finished ones are
    // removed in the same call.
    for (OneShot& s : _oneShots) s.pos += AddFrom(*s.clip, s.pos, out, frames, g * s.scale);
    std::erase_if(_oneShots, [](const OneShot& s) { return s.pos >= s.clip->SampleCount(); });
}

}  // namespace sf
