/*
 * Start gathers the bodies below the object once, and the fixed steps then run two clocks against
 * their speeds. Whichever clock runs out first calls Freeze, which also disables the component. A
 * body added after Start is neither watched nor frozen.
 */
#include "platform/physics/Ragdoll.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <glm/glm.hpp>

namespace sf {

SF_REGISTER_COMPONENT(Ragdoll);

void Ragdoll::Reflect(Reflector& r) {
    r.Field("_restSpeed", _restSpeed);
    r.Field("_restTime", _restTime);
    r.Field("_maxFallTime", _maxFallTime);
}

void Ragdoll::Start() {
    std::vector<Rigidbody*> bodies;
    gameObject()->GetComponentsInChildren(bodies);
    for (Rigidbody* rb : bodies) _bodies.emplace_back(rb);
}

void Ragdoll::FixedUpdate() {
    // Both clocks stand still while freezing is not allowed.
    if (_frozen || !PhysicsSystem::FreezingAllowed()) return;
    _time += Time::DeltaTime();
    bool atRest = true;
    for (auto& ref : _bodies)
        if (Rigidbody* rb = ref.Get(); rb && !rb->IsKinematic() && glm::length(rb->Velocity()) >= _restSpeed) {
            atRest = false;
            break;
        }
    // One fast step sets the rest back to zero: at 0.02 s a step, 0.3 s takes about 15 slow steps
    // in a row.
    _timeAtRest = atRest ? _timeAtRest + Time::DeltaTime() : 0.f;
    if (_timeAtRest >= _restTime || _time >= _maxFallTime) Freeze();
}

void Ragdoll::Freeze() {
    if (_frozen) return;
    _frozen = true;
    for (auto& ref : _bodies)
        if (Rigidbody* rb = ref.Get()) rb->SetFrozen(true);
    // Nothing left to watch: it stops taking fixed steps.
    SetEnabled(false);
}

}  // namespace sf
