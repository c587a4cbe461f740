#include "platform/audio/SdlAudioOutput.h"

#include "platform/log/Log.h"

#include <SDL2/SDL.h>

#include <vector>

namespace sf {
namespace {
constexpr int kRate = 44100;
constexpr Uint32 kBytesPerSample = sizeof(float);
// 40 ms of cushion, 150 ms at most in the queue.
constexpr Uint32 kCushion = kRate * 40 / 1000 * kBytesPerSample;
constexpr Uint32 kCeiling = kRate * 150 / 1000 * kBytesPerSample;
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("Audio: no sound ({})", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        Log::Warningf("Audio: no sound device ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(dev, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(dev));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Submit(const float* samples, int count) {
    Uint32 queued = SDL_GetQueuedAudioSize(_device);
    if (queued > kCeiling) return;  // running ahead of the device: drop this frame's share
    if (queued == 0) {
        // Starved (a slow frame, or the start): put a cushion of silence in front.
        std::vector<float> silence(kCushion / kBytesPerSample, 0.f);
        SDL_QueueAudio(_device, silence.data(), Uint32(silence.size() * kBytesPerSample));
    }
    SDL_QueueAudio(_device, samples, Uint32(count) * kBytesPerSample);
}

}  // namespace sf
