/*
 * Turns a JSON recipe into a mono sound in two stages. FromRecipe checks every value, reduces the
 * layers to Parts of Voices and works out the length in samples, but synthesises nothing. The
 * first call to Samples renders each voice into one buffer through Render, applies the volume and
 * drops the recipe. Named sounds go through a cache whose builder is FromRecipe. All noise voices
 * of a clip draw from one seeded stream in layer order, so the order of rendering is part of the
 * result.
 */
#include "platform/audio/AudioClip.h"

#include "platform/content/JsonFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sf {
namespace {

// A double, so that dividing a sample index by it gives fractional seconds rather than an integer
// division.
constexpr double Rate = AudioClip::SampleRate;
// Bounds that keep a mistyped recipe from asking for minutes of audio or absurd pitches.
constexpr double MaxLength = 60.0;
// Below half the sample rate (22050 Hz), so the fundamental of a tone or note can be represented,
// and a phase step stays under half a cycle.
constexpr double MaxFrequency = 20000.0;
constexpr size_t MaxLayers = 32;
constexpr size_t MaxNotes = 1024;

std::shared_ptr<const AudioClip> Build(const json& j, const std::string& name, const std::string& file) {
    return AudioClip::FromRecipe(j, name, file);
}

// Built on first use, so a sound loaded while other globals are being constructed doesn't depend
// on their order.
AssetCache<AudioClip>& Cache() {
    static AssetCache<AudioClip> c("sounds", "sound", &Build);
    return c;
}

// The recipe's own noise: a splitmix64 stream, the same on every platform.
class Noise {
public:
    explicit Noise(uint64_t seed) : _s(seed) {}
    float Next() {
        uint64_t z = (_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Keeps the top 53 bits, as many as a double holds exactly, scales them to 0..1 and
        // stretches that to -1..1.
        return float(double(z >> 11) / double(1ull << 53) * 2.0 - 1.0);
    }

private:
    uint64_t _s;
};

enum class Wave { Sine, Square, Saw, Triangle };

// Times are in seconds and sustain is a level. The defaults give a constant level of 1, so a layer
// without an envelope is left unshaped.
struct Envelope {
    double attack = 0, decay = 0, sustain = 1, release = 0;
    // Level at time t of a sound lasting dur.
    double At(double t, double dur) const {
        double level;
        // A zero attack or decay never reaches its division, because the matching comparison is
        // then false. With attack 0.001, decay 0.04 and sustain 0.2, the level at t = 0.021 is 1 -
        // 0.8 * 0.02 / 0.04 = 0.6.
        if (t < attack) level = t / attack;
        else if (t < attack + decay) level = 1 - (1 - sustain) * (t - attack) / decay;
        else level = sustain;
        double left = dur - t;
        // The release is counted back from the end and multiplies whatever level was reached, so
        // in a short sound it can overlap the attack or decay. With sustain 0.2, release 0.08 and
        // dur 0.15, t = 0.11 leaves 0.04 s and gives 0.2 * 0.5 = 0.1.
        if (release > 0 && left < release) level *= std::max(0.0, left / release);
        return level;
    }
};

struct Filter {
    enum Kind { None, Lowpass, Highpass } kind = None;
    double cutoff = 0, cutoffEnd = 0;
};

// Reads a recipe; every failure names the file and the JSON pointer.
class RecipeReader {
public:
    explicit RecipeReader(std::string file) : _file(std::move(file)) {}

    // Must stay noreturn: Choice ends in a call to it without returning a value, and the readers
    // use what they checked right after it.
    [[noreturn]] void Fail(const std::string& ptr, const std::string& what) const { JsonFile::Fail(_file, ptr, what); }

    void OnlyKeys(const json& j, const std::string& ptr, std::initializer_list<const char*> keys) const {
        CheckKeys(j, _file, ptr, keys);
    }

    // Bounds are inclusive and apply to a value that is present; the fallback is returned
    // unchecked, so a caller may pass one outside lo..hi.
    double Number(const json& j, const std::string& key, const std::string& ptr, double fallback, double lo,
                  double hi) const {
        if (!j.contains(key)) return fallback;
        const json& v = j[key];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
            Fail(ptr + "/" + key, "expected a number from " + Str(lo) + " to " + Str(hi) + ", not " + detail::Describe(v));
        return v.get<double>();
    }

    // The match is exact and case-sensitive. The fallback needn't be among the options, which lets
    // FromRecipe pass an empty one to detect a missing type.
    std::string Choice(const json& j, const std::string& key, const std::string& ptr, const std::string& fallback,
                       std::initializer_list<const char*> options) const {
        if (!j.contains(key)) return fallback;
        std::string list;
        for (const char* o : options) {
            if (j[key].is_string() && j[key].get<std::string>() == o) return o;
            list += (list.empty() ? "" : ", ") + std::string(o);
        }
        Fail(ptr + "/" + key, "expected one of " + list + ", not " + detail::Describe(j[key]));
    }

    Wave ReadWave(const json& j, const std::string& ptr, const char* fallback) const {
        const std::string w = Choice(j, "wave", ptr, fallback, {"sine", "square", "saw", "triangle"});
        // Choice has already limited the text to four names, or to the caller's fallback, so the
        // last arm can only be the triangle.
        return w == "sine" ? Wave::Sine : w == "square" ? Wave::Square : w == "saw" ? Wave::Saw : Wave::Triangle;
    }

    Envelope ReadEnvelope(const json& j, const std::string& ptr) const {
        Envelope e;
        if (!j.contains("envelope")) return e;
        const json& ej = j["envelope"];
        const std::string ep = ptr + "/envelope";
        if (!ej.is_object()) Fail(ep, "expected {\"attack\", \"decay\", \"sustain\", \"release\"}");
        OnlyKeys(ej, ep, {"attack", "decay", "sustain", "release"});
        e.attack = Number(ej, "attack", ep, 0, 0, MaxLength);
        e.decay = Number(ej, "decay", ep, 0, 0, MaxLength);
        e.sustain = Number(ej, "sustain", ep, 1, 0, 1);
        e.release = Number(ej, "release", ep, 0, 0, MaxLength);
        return e;
    }

    Filter ReadFilter(const json& j, const std::string& ptr) const {
        Filter f;
        if (!j.contains("filter")) return f;
        const json& fj = j["filter"];
        const std::string fp = ptr + "/filter";
        if (!fj.is_object()) Fail(fp, "expected {\"type\", \"cutoff\"}");
        OnlyKeys(fj, fp, {"type", "cutoff", "cutoffEnd"});
        if (!fj.contains("cutoff")) Fail(fp, "a filter needs a \"cutoff\" in Hz");
        f.kind = Choice(fj, "type", fp, "lowpass", {"lowpass", "highpass"}) == "lowpass" ? Filter::Lowpass : Filter::Highpass;
        f.cutoff = Number(fj, "cutoff", fp, 0, 1, MaxFrequency);
        // Without a cutoffEnd the sweep ends where it starts, which makes the cutoff constant in
        // Render.
        f.cutoffEnd = Number(fj, "cutoffEnd", fp, f.cutoff, 1, MaxFrequency);
        return f;
    }

    // A note name ("C4", "F#3", "Bb5") or a number in Hz; 0 for a rest ("-").
    double Note(const json& n, const std::string& ptr) const {
        if (n.is_number()) {
            double f = n.get<double>();
            if (!(f > 0 && f <= MaxFrequency)) Fail(ptr, "expected a frequency from 1 to 20000 Hz");
            return f;
        }
        if (!n.is_string()) Fail(ptr, "expected a note name such as \"C4\", a frequency or \"-\"");
        const std::string s = n.get<std::string>();
        if (s == "-") return 0;
        static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
        size_t i = 0;
        char letter = s.empty() ? 0 : char(std::toupper(static_cast<unsigned char>(s[i++])));
        if (letter < 'A' || letter > 'G') Fail(ptr, "expected a note name such as \"C4\", not \"" + s + "\"");
        int semis = steps[letter - 'A'];
        // The accidental may cross the octave: "B#4" gives 12 * 5 + 11 + 1 = 72, the same pitch as
        // "C5". The flat sign must be a lower-case b, while the letter before it may have either
        // case.
        if (i < s.size() && (s[i] == '#' || s[i] == 'b')) semis += s[i++] == '#' ? 1 : -1;
        // Exactly one digit has to remain and end the string. The length is tested first, so s[i]
        // is read only when it exists.
        if (i + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
            Fail(ptr, "expected a note name such as \"C4\" (octave 0 to 9), not \"" + s + "\"");
        // MIDI numbering, where A4 is 69 and sounds at 440 Hz. "C4" gives 12 * 5 + 0 = 60, nine
        // semitones lower, about 261.6 Hz.
        int midi = 12 * (s[i] - '0' + 1) + semis;
        return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    }

private:
    // Formats limits for messages: to_string gives six decimals, and trimming stops at the point,
    // so 20000.000000 becomes 20000 and 0.001000 becomes 0.001.
    static std::string Str(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    std::string _file;
};

double WaveAt(Wave w, double phase) {  // phase in [0, 1)
    switch (w) {
    case Wave::Sine: return std::sin(2 * std::numbers::pi * phase);
    case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    }
    return 0;
}

// One voice of a layer: a wave at a (possibly sweeping) frequency, or noise, under an envelope.
struct Voice {
    bool noise = false;
    bool brown = false;
    Wave wave = Wave::Sine;
    double f0 = 440, f1 = 440;
    double duration = 0;
    Envelope env;
};

// Adds to out rather than overwriting it, which is how layers and notes overlap. Phase, filter
// memory and brown noise level start at zero on each call, so in a notes layer every note starts
// afresh.
void Render(const Voice& v, const Filter& filter, double gain, Noise& rng, float* out, size_t count) {
    double phase = 0, low = 0, brown = 0;
    const bool sweep = v.f1 != v.f0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / Rate;
        const double u = v.duration > 0 ? t / v.duration : 0;
        double x;
        if (v.noise) {
            x = rng.Next();
            // A leaky running sum: each step keeps 98% of the last level and adds a tenth of the
            // new draw. This favours low frequencies, and the clamp bounds the drift.
            if (v.brown) x = brown = std::clamp(brown * 0.98 + x * 0.1, -1.0, 1.0);
        } else {
            x = WaveAt(v.wave, phase);
            // Exponential sweep, equal ratios in equal times: from 180 to 50 Hz, the halfway point
            // is 180 * sqrt(50 / 180), about 95 Hz.
            const double f = sweep ? v.f0 * std::pow(v.f1 / v.f0, u) : v.f0;
            // The phase is accumulated instead of computed from t, so a changing frequency causes
            // no jumps in the wave. Wrapping keeps it in the range WaveAt expects.
            phase += f / Rate;
            phase -= std::floor(phase);
        }
        if (filter.kind != Filter::None) {
            const double fc = filter.cutoff + (filter.cutoffEnd - filter.cutoff) * u;
            // One-pole lowpass, its coefficient recomputed per sample because the cutoff may move
            // linearly over the voice. The highpass is what remains of the input after subtracting
            // the lowpass.
            low += (1 - std::exp(-2 * std::numbers::pi * fc / Rate)) * (x - low);
            x = filter.kind == Filter::Lowpass ? low : x - low;
        }
        out[i] += float(x * v.env.At(t, v.duration) * gain);
    }
}

struct Part {
    // In samples from the start of the clip; the entries of noteStart are offsets added to it.
    size_t start;
    std::vector<Voice> notes;  // one voice for noise and tones; one per note (rests are silent)
    // Runs parallel to notes: entry n belongs to voice n, so both must be pushed together.
    std::vector<size_t> noteStart;
    Filter filter;
    double gain;
};

}  // namespace

struct AudioClip::Recipe {
    double volume;
    uint64_t seed;
    std::vector<Part> parts;
};

std::shared_ptr<const AudioClip> AudioClip::FromRecipe(const json& j, const std::string& name,
                                                       const std::string& displayName) {
    RecipeReader r(displayName);
    if (!j.is_object()) r.Fail("", "a sound recipe is an object {\"layers\": [...]}");
    r.OnlyKeys(j, "", {"volume", "seed", "layers"});
    const double volume = r.Number(j, "volume", "", 1, 0, 4);
    // A double holds every whole number in this range exactly. A fraction is dropped when the
    // recipe is stored, so 3.7 acts as 3.
    const double seed = r.Number(j, "seed", "", 1, 0, 4294967295.0);
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty() || j["layers"].size() > MaxLayers)
        r.Fail("/layers", "expected an array of 1 to " + std::to_string(MaxLayers) + " layers");

    std::vector<Part> parts;
    size_t total = 0;
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        const json& lj = j["layers"][i];
        const std::string lp = "/layers/" + std::to_string(i);
        if (!lj.is_object()) r.Fail(lp, "expected a layer object with a \"type\"");
        std::string type = r.Choice(lj, "type", lp, "", {"noise", "tone", "notes"});
        if (type.empty()) r.Fail(lp, "a layer needs a \"type\": noise, tone or notes");
        Part part;
        part.start = size_t(std::llround(r.Number(lj, "start", lp, 0, 0, MaxLength) * Rate));
        part.gain = r.Number(lj, "gain", lp, 1, 0, 4);
        part.filter = r.ReadFilter(lj, lp);
        Voice v;
        // This voice is a template: a notes layer copies it for each sounding note and changes
        // only the frequency.
        v.env = r.ReadEnvelope(lj, lp);
        size_t length = 0;
        if (type == "notes") {
            r.OnlyKeys(lj, lp, {"type", "start", "gain", "envelope", "filter", "wave", "noteLength", "notes"});
            v.wave = r.ReadWave(lj, lp, "square");
            // Serves as both the sounding time of a note and the spacing between note starts.
            v.duration = r.Number(lj, "noteLength", lp, 0.25, 0.01, 10);
            if (!lj.contains("notes") || !lj["notes"].is_array() || lj["notes"].empty() || lj["notes"].size() > MaxNotes)
                r.Fail(lp + "/notes", "expected an array of 1 to " + std::to_string(MaxNotes) + " notes");
            // Note starts are rounded from the exact beat, so a loop keeps its tempo to the sample.
            auto at = [&](size_t n) { return size_t(std::llround(double(n) * v.duration * Rate)); };
            for (size_t n = 0; n < lj["notes"].size(); ++n) {
                double f = r.Note(lj["notes"][n], lp + "/notes/" + std::to_string(n));
                if (f > 0) {
                    v.f0 = v.f1 = f;
                    part.notes.push_back(v);
                    part.noteStart.push_back(at(n));
                }
            }
            // Counts rests too, so a trailing "-" keeps its silence: two entries of 0.25 s last
            // 22050 samples even if the second is a rest.
            length = at(lj["notes"].size());
        } else {
            const bool noise = type == "noise";
            if (noise) r.OnlyKeys(lj, lp, {"type", "start", "gain", "envelope", "filter", "duration", "color"});
            else r.OnlyKeys(lj, lp, {"type", "start", "gain", "envelope", "filter", "duration", "wave", "frequency", "frequencyEnd"});
            if (!lj.contains("duration")) r.Fail(lp, "a layer needs a \"duration\" in seconds");
            v.duration = r.Number(lj, "duration", lp, 0, 0.001, MaxLength);
            v.noise = noise;
            if (noise) {
                v.brown = r.Choice(lj, "color", lp, "white", {"white", "brown"}) == "brown";
            } else {
                v.wave = r.ReadWave(lj, lp, "sine");
                if (!lj.contains("frequency")) r.Fail(lp, "a tone needs a \"frequency\" in Hz");
                v.f0 = r.Number(lj, "frequency", lp, 440, 1, MaxFrequency);
                v.f1 = r.Number(lj, "frequencyEnd", lp, v.f0, 1, MaxFrequency);
            }
            length = size_t(std::llround(v.duration * Rate));
            part.notes.push_back(v);
            part.noteStart.push_back(0);
        }
        // The clip ends with its latest layer. A 0.2 s tone starting at 0.01 s ends at 441 + 8820
        // = 9261 samples; four notes of 0.25 s from zero extend the total to 44100.
        total = std::max(total, part.start + length);
        parts.push_back(std::move(part));
    }
    if (double(total) / Rate > MaxLength) r.Fail("/layers", "the sound would last more than 60 seconds");

    auto clip = std::make_shared<AudioClip>();
    // Keeps the part after the last slash. Without a slash, rfind gives npos, and adding 1 wraps
    // to 0, which keeps the whole name.
    clip->_name = name.substr(name.rfind('/') + 1);
    clip->_count = total;
    clip->_recipe = std::make_shared<const Recipe>(Recipe{volume, uint64_t(seed), std::move(parts)});
    return clip;
}

// call_once makes concurrent first callers wait for the finished buffer. A clip made by
// FromSamples has no recipe and returns its samples untouched.
const std::vector<float>& AudioClip::Samples() const {
    std::call_once(_made, [this] {
        if (!_recipe) return;
        const Recipe& r = *_recipe;
        // If synthesis throws, the once flag stays unset and the recipe is still there, so a later
        // call runs again; assigning zeros here clears any partial mix.
        _samples.assign(_count, 0.f);
        // One generator for all parts: adding, removing or lengthening a noise layer changes the
        // noise in the layers after it.
        Noise rng{r.seed};
        for (const Part& p : r.parts)
            for (size_t n = 0; n < p.notes.size(); ++n) {
                size_t at = p.start + p.noteStart[n];
                // Rounding can put the last note one sample past the end. At 0.125 s a note is
                // 5512.5 samples: the second starts at 5513 and would take 5513, but two notes
                // total 11025, so it is cut to 5512.
                size_t count = std::min(size_t(std::llround(p.notes[n].duration * Rate)), _count - at);
                Render(p.notes[n], p.filter, p.gain, rng, _samples.data() + at, count);
            }
        // Volume is applied to the full mix before clamping, so layers that sum to 1.6 still fit
        // undistorted at volume 0.5.
        for (float& s : _samples) s = std::clamp(float(s * r.volume), -1.f, 1.f);
        // The recipe is spent; the samples stand for it from now on.
        _recipe.reset();
    });
    return _samples;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->_count = samples.size();
    clip->_samples = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) { return Cache().Load(path); }
std::shared_ptr<const AudioClip> AudioClip::Find(const std::string& path) { return Cache().Find(path); }
bool AudioClip::Check(const std::string& path, std::string& why) { return Cache().Check(path, why); }
// Clips already handed out live on through their own shared pointers.
void AudioClip::ClearCache() { Cache().Clear(); }

}  // namespace sf
