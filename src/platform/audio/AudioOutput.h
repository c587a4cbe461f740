#pragma once
// AudioOutput: where the mixed sound of each frame goes. The audio system mixes the frame's
// samples (mono float at 44100 Hz, in [-1, 1]) and hands them over; a sound device queues them,
// the null output of headless runs drops them. An output that does not want samples lets the
// mixer keep time without mixing at all.

namespace sf {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool WantsSamples() const = 0;
    virtual void Submit(const float* samples, int count) = 0;
};

/// No device: playback keeps its clock (sources still end when their clips do), nothing is heard.
class NullAudioOutput final : public AudioOutput {
public:
    bool WantsSamples() const override { return false; }
    void Submit(const float*, int) override {}
};

}  // namespace sf
