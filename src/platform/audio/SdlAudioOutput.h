#pragma once
// SdlAudioOutput: the desktop sound device. Each frame's mixed samples are queued on an SDL
// audio device (mono float, 44100 Hz); the queue is kept between a small cushion and a ceiling
// so that sound neither stutters when a frame is late nor lags behind the picture.

#include "platform/audio/AudioOutput.h"

#include <cstdint>
#include <memory>

namespace sf {

class SdlAudioOutput final : public AudioOutput {
public:
    /// The default device, or null (with a warning line) when there is none.
    static std::unique_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;

    bool WantsSamples() const override { return true; }
    void Submit(const float* samples, int count) override;

private:
    explicit SdlAudioOutput(uint32_t device) : _device(device) {}
    uint32_t _device;
};

}  // namespace sf
