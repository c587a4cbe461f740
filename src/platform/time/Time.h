#pragma once
// Time: the frame's clocks. Scaled time stands still at time scale 0; the scene clock restarts
// at every scene load. During a fixed step DeltaTime reads the fixed step (0.02 s).

#include <cstdint>

namespace sf {

class Time {
public:
    /// Scaled frame time in seconds (0 while the time scale is 0); the fixed step inside FixedUpdate.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime() { return 0.02f; }
    static float TimeScale();
    /// The fastest the game may run: past it a frame would need more fixed steps than it can take.
    static constexpr float MaxTimeScale = 100.f;
    /// 0 pauses; values below 0 are treated as 0, above MaxTimeScale as MaxTimeScale.
    static void SetTimeScale(float s);
    /// Scaled seconds since the current scene was loaded.
    static double SceneTime();
    /// Scaled seconds since the run began.
    static double ScaledTime();
    /// Unscaled seconds since the run began (simulated in headless runs).
    static double UnscaledTime();
    /// Frames since the run began.
    static uint64_t FrameCount();
    static bool InFixedStep();
    /// This frame holds the game (a modal object is up): DeltaTime is 0 whatever the scale.
    static bool Frozen();

    // Driven by the engine.
    static void Reset();
    /// frozen: the scaled clocks stand still this frame and DeltaTime reads 0, whatever the
    /// time scale (a full-screen advert holds the game; the time scale itself is left alone).
    static void BeginFrame(float unscaledDt, bool frozen = false);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void MarkSceneLoaded();
};

}  // namespace sf
