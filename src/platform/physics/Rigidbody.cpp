/*
 * Changes to a body take one of two routes. Mass, kinematic and frozen state are stored and the
 * object is marked dirty, so PhysicsSystem rebuilds the Bullet body later. Velocities and impulses
 * act on the Bullet body at once and wake it, or velocities wait in fields while there is none.
 * Forces add up until the next fixed step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"

namespace sf {

SF_REGISTER_COMPONENT(Rigidbody);

// Out of line: the Bullet members are incomplete types in the header.
Rigidbody::Rigidbody() = default;

// The system lists bodies by raw pointer, so one still registered has to leave before its memory
// goes.
Rigidbody::~Rigidbody() {
    if (_registered)
        if (auto* sys = PhysicsSystem::Instance()) sys->Unregister(this);
}

void Rigidbody::Reflect(Reflector& r) {
    r.Field("_mass", _mass);
    r.Field("_useGravity", _useGravity);
    r.Field("_isKinematic", _isKinematic);
    r.Field("_drag", _drag);
    r.Field("_angularDrag", _angularDrag);
}

void Rigidbody::OnEnable() {
    // Reflect fills the mass without the check in SetMass, so it is corrected here, before the
    // body registers and impulses divide by it.
    if (_mass <= 0) {
        Log::Errorf("Rigidbody on {}: mass {} is not above 0; using 1", gameObject()->Name(), _mass);
        _mass = 1;
    }
    if (auto* sys = PhysicsSystem::Instance()) sys->Register(this);
}

void Rigidbody::OnDisable() {
    if (auto* sys = PhysicsSystem::Instance()) sys->Unregister(this);
}

void Rigidbody::Changed() {
    if (_registered)
        if (auto* sys = PhysicsSystem::Instance()) sys->MarkDirty(gameObject());
}

void Rigidbody::SetMass(float kg) {
    // Written as a negation so that NaN is refused too; the old mass stays.
    if (!(kg > 0)) {
        Log::Errorf("Rigidbody::SetMass on {}: {} is not above 0", gameObject()->Name(), kg);
        return;
    }
    _mass = kg;
    Changed();
}

void Rigidbody::SetUseGravity(bool on) {
    _useGravity = on;
    if (_body) {
        _body->setGravity(on ? PhysicsSystem::Instance()->World().getGravity() : btVector3(0, 0, 0));
        // A sleeping body would not notice the new gravity and would hang where it is.
        _body->activate(true);
    }
}

void Rigidbody::SetKinematic(bool on) {
    if (_isKinematic == on) return;
    _isKinematic = on;
    Changed();
}

glm::vec3 Rigidbody::Velocity() const {
    // Before the body exists this reports the velocity waiting for it, so a value just set reads
    // back the same.
    return _body ? ToGlm(_body->getLinearVelocity()) : (_velocitySet ? _setVelocity : glm::vec3(0.f));
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (_body) {
        _body->setLinearVelocity(ToBt(v));
        _body->activate(true);
    } else {
        _setVelocity = v;
        _velocitySet = true;
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _body ? ToGlm(_body->getAngularVelocity()) : (_angularSet ? _setAngular : glm::vec3(0.f));
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (_body) {
        _body->setAngularVelocity(ToBt(w));
        _body->activate(true);
    } else {
        _setAngular = w;
        _angularSet = true;
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force: _pendingForce += force; return;
        // Times the mass, so that the step's division by it cancels out: 5 m/s² on 2 kg waits as
        // 10 N and gives 0.1 m/s in 0.02 s.
        case ForceMode::Acceleration: _pendingForce += force * _mass; return;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // An impulse of 10 N·s on 4 kg changes the velocity by 2.5 m/s.
            const glm::vec3 dv = mode == ForceMode::Impulse ? force / _mass : force;
            if (_body) {
                _body->setLinearVelocity(_body->getLinearVelocity() + ToBt(dv));
                _body->activate(true);
            } else {
                // Adds to what already waits, so several impulses before the body exists all
                // count.
                _setVelocity = (_velocitySet ? _setVelocity : glm::vec3(0.f)) + dv;
                _velocitySet = true;
            }
            return;
        }
    }
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    // Turned by the rotation at the time of the call; a waiting force does not follow the body if
    // it turns before the step.
    AddForce(transform().Rotation() * force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_isKinematic) return;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        _pendingTorque += torque;
        return;
    }
    if (_body) {
        _body->applyTorqueImpulse(ToBt(torque));
        _body->activate(true);
    }
}

void Rigidbody::SetFrozen(bool on) {
    if (_frozen == on) return;
    _frozen = on;
    Changed();
}

// False without a Bullet body, even when frozen; a body just frozen counts as asleep before its
// rebuild.
bool Rigidbody::IsSleeping() const { return _body && (_frozen || !_body->isActive()); }

void Rigidbody::WakeUp() {
    if (_body) _body->activate(true);
}

}  // namespace sf
