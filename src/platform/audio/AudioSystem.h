#pragma once
// The audio engine: AudioMixer sums the playing sources into a buffer, AudioListener holds the
// global volume, and AudioSystem drives them once a frame.
//
// The audio clock is unscaled frame time, so a frame of 1/60 s always moves playback by 735
// samples and headless runs keep the same clock as windowed ones. Pausing by time scale 0 holds
// every source that is not marked _ignorePause, so weapon loops and footsteps freeze with the game
// while menu music and clicks carry on.

#include "platform/audio/AudioOutput.h"
#include "platform/engine/EngineSystem.h"

#include <memory>
#include <vector>

namespace sf {

class AudioSource;

class AudioListener {
public:
    /// The global volume, 0 to 1, applied after the sources are summed.
    static float Volume();
    static void SetVolume(float v);
    /// The player's master volume from the options, 0 to 1, applied on top of the game's volume.
    static float MasterVolume();
    static void SetMasterVolume(float v);
};

class AudioMixer {
public:
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    /// Writes the next `frames` samples of every live source, times the global volume and clamped
    /// to [-1, 1], into out, and moves the sources on.
    void Mix(float* out, int frames);
    /// Moves the sources on by `frames` samples without producing sound.
    void Skip(int frames);

private:
    template <class F> void ForLive(F&& f);
    std::vector<AudioSource*> _sources;  // enabled sources, in order of enabling
    std::vector<AudioSource*> _walk;
};

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    int Order() const override { return 30; }
    void Advance(float dt) override;

    static AudioSystem* Current();
    AudioMixer& Mixer() { return _mixer; }
    /// Replaces the output (a device); the default is NullAudioOutput.
    void SetOutput(std::unique_ptr<AudioOutput> out);
    AudioOutput& Output() { return *_output; }

private:
    AudioMixer _mixer;
    std::unique_ptr<AudioOutput> _output;
    std::vector<float> _buffer;
    double _carry = 0;  // samples owed to the clock but not yet whole
};

}  // namespace sf
