/*
 * Draws every random number from one shared state of four 64-bit words, so a draw of one kind
 * shifts the results of those that follow. A float takes exactly one raw word, while a whole
 * number may take more when a word is rejected. Until a seed is set, the stream runs from seed 1.
 */
#include "platform/time/Random.h"

#include <utility>

namespace sf {
namespace {

// xoshiro256** with a splitmix64 seeder: small, fast and fully specified.
struct Stream {
    uint64_t s[4]{};
    uint64_t seed = 0;
    void Seed(uint64_t v) {
        seed = v;
        uint64_t x = v;
        // The mixing is invertible and x differs in each round, so the four words differ and the
        // state is never all zero, which would yield only zeros.
        for (auto& w : s) {
            x += 0x9E3779B97F4A7C15ull;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            w = z ^ (z >> 31);
        }
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        uint64_t r = Rotl(s[1] * 5, 7) * 9;
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return r;
    }
};

Stream& Get() {
    static Stream st = [] { Stream x; x.Seed(1); return x; }();
    return st;
}

}  // namespace

void Random::Seed(uint64_t seed) { Get().Seed(seed); }
uint64_t Random::CurrentSeed() { return Get().seed; }
uint64_t Random::NextBits() { return Get().Next(); }

int Random::Range(int a, int b) {
    if (a > b) std::swap(a, b);
    // Widened before subtracting, as b - a can overflow int; the full int range gives a span of
    // 2^32.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    // Rejection sampling keeps the draw exactly uniform.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t x;
    do x = Get().Next(); while (x >= limit);
    return int(int64_t(a) + int64_t(x % span));
}

float Random::Value() {
    // 24 bits give every float step in [0, 1], both ends included.
    return float(Get().Next() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

uint64_t Random::NewSeed() { return Get().Next(); }

}  // namespace sf
