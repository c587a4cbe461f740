#pragma once
// AudioSource: plays a clip on its object, once or looping, plus any number of overlapping
// one-shots. It is "playing" while its clip or any one-shot still sounds, so a caller can wait for
// a hurt sound to finish before starting the next. Playback runs on the audio clock (unscaled
// time, see AudioSystem); while the game is paused (time scale 0) a source holds where it is
// unless it is marked _ignorePause (music, interface clicks). Disabling the source stops it.

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {

class AudioSource : public Component {
    SF_COMPONENT(AudioSource)
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays the clip from its start (restarting it if it plays). Without a clip: a warning line.
    void Play();
    /// Plays a clip once over whatever plays, at volumeScale times the source's volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);
    bool PlayOneShot(const std::string& clipName, float volumeScale = 1.f);
    /// Stops the clip and every one-shot.
    void Stop();
    bool IsPlaying() const { return _playing || !_oneShots.empty(); }
    /// Seconds into the clip (0 when it is not playing).
    float Time() const;
    void SetTime(float seconds);

    const AudioClip* Clip() const { return _clipData.get(); }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    /// By sound name; false with an error line when it does not load.
    bool SetClip(const std::string& clipName);
    float Volume() const { return _volume; }
    /// Clamped to [0, 1].
    void SetVolume(float v);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// True while the pause holds this source.
    bool Held() const;

    /// Adds the next `frames` samples times gain into out and moves on; null out only moves on.
    void Render(float* out, int frames, float gain);

    AudioClipRef _clip;
    float _volume = 1.f;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _ignorePause = false;

private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        int64_t pos = 0;
        float scale = 1.f;
    };
    std::shared_ptr<const AudioClip> _clipData;
    bool _playing = false;
    int64_t _pos = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace sf
