#pragma once
// Ragdoll: the rigid bodies below its object as one limp body — a corpse — that falls, comes to
// rest and is then frozen where it lies, so that a pile of corpses costs the physics world
// nothing. Limbs held by joints seldom fall asleep by themselves: hands and feet twitch against
// the ground and their neighbours for as long as they are simulated. So the ragdoll freezes
// every body at once (see Rigidbody::SetFrozen) when all of them have moved slower than
// `_restSpeed` for `_restTime` (half a metre a second for 0.3 s: it moves no more than a hand's
// breadth meanwhile), or at the latest `_maxFallTime` after it started. It looks the
// same lying still; what falls on it later lands on it as on the ground.
//
// The console switch phys_keepRagdollsSimulated turns the freezing off, for comparing a run
// with corpses simulated all along.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace sf {

class Rigidbody;

class Ragdoll : public Component {
    SF_COMPONENT(Ragdoll)
public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void FixedUpdate() override;

    bool IsFrozen() const { return _frozen; }
    /// Freezes every body now (it is done once the ragdoll has come to rest).
    void Freeze();

private:
    float _restSpeed = 0.5f;   ///< m/s: every body slower than this counts as at rest
    float _restTime = 0.3f;    ///< s at rest before it freezes
    float _maxFallTime = 5.f;  ///< s after its start when it freezes whatever it is doing

    std::vector<Ref<Rigidbody>> _bodies;
    float _time = 0.f;
    float _timeAtRest = 0.f;
    bool _frozen = false;
};

}  // namespace sf
