#pragma once
// All randomness of the game. One stream, seeded from --seed (or the clock, printed at start),
// so that a run repeats from its seed. The mapping from raw bits to ranges is our own, so the
// same seed gives the same draws with any standard library.

#include <cstdint>

namespace sf {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();

    /// Whole number in [a, b], both ends included (a > b is swapped).
    static int Range(int a, int b);
    /// Fraction in [a, b].
    static float Range(float a, float b);
    /// Uniform fraction in [0, 1].
    static float Value();
    /// A seed for a freshly seeded generator, drawn from the same stream.
    static uint64_t NewSeed();

    static uint64_t NextBits();
};

}  // namespace sf
