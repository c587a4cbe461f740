#pragma once
// AudioClip: a sound as mono float PCM at 44100 Hz, made from a recipe in
// assets/sounds/<path>.json and kept for the run. Naming a sound reads and checks its recipe and
// knows its length; the samples are synthesised the first time they are asked for, so a run that
// plays nothing aloud (headless: the mixer only counts samples) never pays for them. Recipes are
// layers laid over each other:
//
//   { "volume": 0.8, "seed": 3,
//     "layers": [
//       {"type": "noise", "duration": 0.15, "color": "white", "gain": 0.7,
//        "envelope": {"attack": 0.001, "decay": 0.04, "sustain": 0.2, "release": 0.08},
//        "filter": {"type": "lowpass", "cutoff": 3000, "cutoffEnd": 600}},
//       {"type": "tone", "wave": "sine", "frequency": 180, "frequencyEnd": 50, "duration": 0.2, "start": 0.01},
//       {"type": "notes", "wave": "square", "noteLength": 0.25, "notes": ["C4", "E4", "-", "G4"], "gain": 0.3} ] }
//
// Layer keys: type (noise, tone, notes), start and duration (seconds; notes take noteLength per
// note, "-" a rest, names C4..B7 with # or b, or numbers in Hz), gain, envelope (ADSR: attack,
// decay and release in seconds, sustain a level), filter (lowpass or highpass, cutoff in Hz, an
// optional cutoffEnd swept across the layer). Tones: wave (sine, square, saw, triangle), frequency
// and an optional frequencyEnd (an exponential sweep). Noise: color (white, brown). The noise
// comes from the recipe's own seed, never from the game's random stream, so a recipe always
// sounds the same and loading sounds does not change the game's draws.

#include "platform/content/AssetRef.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sf {

class AudioClip {
public:
    static constexpr int SampleRate = 44100;

    const std::string& Name() const { return _name; }
    float Length() const { return float(_count) / SampleRate; }
    int SampleCount() const { return int(_count); }
    /// The samples, synthesised on the first call.
    const std::vector<float>& Samples() const;

    /// Reads and checks (once per run, cached by file) assets/sounds/<path>.json; throws
    /// ContentError naming the file and the JSON pointer.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    /// Load, or null with an error line.
    static std::shared_ptr<const AudioClip> Find(const std::string& path);
    static std::shared_ptr<const AudioClip> FromRecipe(const json& recipe, const std::string& name,
                                                       const std::string& displayName);
    /// A clip of given samples (tools and tests).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples);
    static void ClearCache();

    static const char* AssetLabel() { return "a sound"; }
    static bool Check(const std::string& path, std::string& why);

private:
    struct Recipe;  // what a recipe file said, checked, ready to synthesise
    std::string _name;
    size_t _count = 0;
    mutable std::shared_ptr<const Recipe> _recipe;  // null once synthesised, and for clips made from samples
    mutable std::once_flag _made;
    mutable std::vector<float> _samples;
};

using AudioClipRef = AssetRef<AudioClip>;

}  // namespace sf
