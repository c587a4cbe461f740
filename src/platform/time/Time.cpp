/*
 * Holds the frame's clocks in one state that BeginFrame advances and the getters read. The time
 * scale is applied when a frame begins, so a change made during a frame affects DeltaTime and the
 * scaled clock from the next one. Scene time is the scaled clock less its value at the last
 * MarkSceneLoaded.
 */
#include "platform/time/Time.h"

namespace sf {
namespace {
struct TimeState {
    float dt = 0, unscaledDt = 0, scale = 1;
    double scaled = 0, unscaled = 0, sceneStart = 0;
    uint64_t frames = 0;
    bool inFixed = false;
    bool frozen = false;
};
TimeState g;
}  // namespace

float Time::DeltaTime() { return g.inFixed ? FixedDeltaTime() : g.dt; }
float Time::UnscaledDeltaTime() { return g.unscaledDt; }
float Time::TimeScale() { return g.scale; }
// Written so that NaN, which fails s > 0, also becomes 0.
void Time::SetTimeScale(float s) { g.scale = s > 0.f ? (s < MaxTimeScale ? s : MaxTimeScale) : 0.f; }
double Time::SceneTime() { return g.scaled - g.sceneStart; }
double Time::ScaledTime() { return g.scaled; }
double Time::UnscaledTime() { return g.unscaled; }
uint64_t Time::FrameCount() { return g.frames; }
bool Time::InFixedStep() { return g.inFixed; }
bool Time::Frozen() { return g.frozen; }

void Time::Reset() { g = TimeState{}; }

void Time::BeginFrame(float unscaledDt, bool frozen) {
    g.unscaledDt = unscaledDt;
    g.frozen = frozen;
    g.dt = frozen ? 0.f : unscaledDt * g.scale;
    g.unscaled += unscaledDt;
    g.scaled += g.dt;
    ++g.frames;
}

void Time::BeginFixedStep() { g.inFixed = true; }
void Time::EndFixedStep() { g.inFixed = false; }
void Time::MarkSceneLoaded() { g.sceneStart = g.scaled; }

}  // namespace sf
