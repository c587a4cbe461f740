#pragma once
// AnimationSystem: advances every enabled Animation and Animator once a frame, in the frame's
// animation step, by the scaled frame time (so animations stand still while the game is paused),
// and samples their clips onto transforms and fields. Components join it while they are enabled.

#include "platform/engine/EngineSystem.h"

#include <vector>

namespace sf {

/// What the animation system drives: a component that advances its clips by a time step.
class Animated {
public:
    virtual ~Animated() = default;
    virtual void AdvanceAnimation(float dt) = 0;
    /// False while the component should stand still (disabled, inactive, being destroyed).
    virtual bool AnimationLive() const = 0;
};

class AnimationSystem : public EngineSystem {
public:
    // Navigation agents should take a lower order, so that clips pose what the agents moved.
    int Order() const override { return 20; }
    void Advance(float dt) override;

    /// The running engine's system, or null without an engine.
    static AnimationSystem* Current();
    void Add(Animated* a);
    void Remove(Animated* a);

private:
    std::vector<Animated*> _live;  // in order of enabling
    std::vector<Animated*> _walk;  // this frame's copy, kept to reuse its storage
};

}  // namespace sf
