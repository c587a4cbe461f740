/*
 * Emits particles from the object's position and moves, ages and removes them each frame. Update
 * emits first, so new particles are already simulated in the frame they appear. Positions and
 * velocities are in world space, so particles in flight do not follow the emitter when it moves.
 * Awake has to seed the generator before anything is emitted, because a zero state would give zero
 * for every draw.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/device/Device.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace sf {

SF_REGISTER_COMPONENT(ParticleEmitter);

void ParticleEmitter::Reflect(Reflector& r) {
    r.Field("_emitting", _emitting);
    r.Field("_rate", _rate);
    r.Field("_burst", _burst);
    r.Field("_lifetime", _lifetime);
    r.Field("_lifetimeJitter", _lifetimeJitter);
    r.Field("_speed", _speed);
    r.Field("_speedJitter", _speedJitter);
    r.Field("_direction", _direction);
    r.Field("_spread", _spread);
    r.Field("_gravity", _gravity);
    r.Field("_drag", _drag);
    r.Field("_size", _size);
    r.Field("_sizeEnd", _sizeEnd);
    r.Field("_color", _color);
    r.Field("_colorEnd", _colorEnd);
    r.Field("_shape", _shape);
    r.Field("_unlit", _unlit);
    r.Field("_spinSpeed", _spinSpeed);
    r.Field("_floorY", _floorY);
    r.Field("_maxParticles", _maxParticles);
}

// Each emitter draws from its own generator, seeded once from the game's stream, so effects
// do not shift the game's random draws frame by frame.
void ParticleEmitter::Awake() { _rng = Random::NewSeed() | 1; }

// A 64-bit xorshift step, which never reaches zero from a nonzero state. The top 24 bits fit a
// float exactly, so the largest result is just below 1.
float ParticleEmitter::NextFloat() {
    _rng ^= _rng << 13;
    _rng ^= _rng >> 7;
    _rng ^= _rng << 17;
    return float(_rng >> 40) / float(1 << 24);
}

void ParticleEmitter::OnEnable() {
    // The burst depends only on _burst, so it comes out even when _emitting is off.
    if (_burst > 0) Emit(_burst);
}

void ParticleEmitter::Emit(int count) {
    glm::vec3 origin = transform().Position();
    glm::quat rot = transform().Rotation();
    // A direction too short to normalize falls back to straight up.
    glm::vec3 dir = glm::length(_direction) > 1e-6f ? glm::normalize(_direction) : glm::vec3(0, 1, 0);
    // A frame around the direction for the cone.
    glm::vec3 side = std::abs(dir.y) < 0.99f ? glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0))) : glm::vec3(1, 0, 0);
    glm::vec3 up = glm::cross(side, dir);
    // Once the cap is reached the rest of the request is dropped, not postponed.
    for (int i = 0; i < count && int(_particles.size()) < _maxParticles; ++i) {
        // The square root spreads particles evenly over the cone instead of crowding its axis:
        // with a spread of 20 degrees, a draw of 0.25 gives 10 degrees.
        float a = glm::radians(_spread) * std::sqrt(NextFloat());
        float t = glm::two_pi<float>() * NextFloat();
        glm::vec3 d = std::cos(a) * dir + std::sin(a) * (std::cos(t) * side + std::sin(t) * up);
        float speed = _speed + _speedJitter * (NextFloat() * 2.f - 1.f);
        Particle p;
        p.position = origin;
        p.velocity = rot * d * speed;
        p.rotation = glm::quat(1, 0, 0, 0);
        glm::vec3 axis(NextFloat() - 0.5f, NextFloat() - 0.5f, NextFloat() - 0.5f);
        p.spin = glm::length(axis) > 1e-4f ? glm::normalize(axis) * _spinSpeed : glm::vec3(0);
        p.age = 0.f;
        // Jitter larger than the lifetime could make this zero or negative; the minimum also keeps
        // the division by life in Update valid.
        p.life = std::max(0.01f, _lifetime + _lifetimeJitter * (NextFloat() * 2.f - 1.f));
        p.size = _size;
        p.color = _color;
        _particles.push_back(p);
    }
}

void ParticleEmitter::Update() {
    float dt = Time::DeltaTime();
    if (_emitting && _rate > 0.f) {
        // Carries the fraction over so low rates still emit: at 10 per second with frames of 0.03
        // s the sum goes 0.3, 0.6, 0.9, 1.2, then one particle leaves and 0.2 remains.
        _carry += _rate * dt;
        int n = int(_carry);
        _carry -= float(n);
        if (n > 0) Emit(n);
    }
    // With no window nobody sees where a particle is: only its age is kept, so that the same
    // particles live and die as in a window (emission draws the same random numbers either way).
    if (Device::IsHeadless()) {
        for (auto& p : _particles) p.age += dt;
        std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
        return;
    }
    const float g = -9.81f * _gravity;
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity.y += g * dt;
        // Clamped at zero so that a long frame stops the particle instead of reversing it.
        if (_drag > 0.f) p.velocity *= std::max(0.f, 1.f - _drag * dt);
        p.position += p.velocity * dt;
        // Gravity pulls a landed particle down again next frame, and this brings it back to rest
        // each time.
        if (p.position.y < _floorY) {
            p.position.y = _floorY;
            p.velocity = glm::vec3(0);
            p.spin = glm::vec3(0);
        }
        // Multiplying on the left turns the particle about world axes, and normalizing stops
        // rounding errors from building up.
        if (glm::length(p.spin) > 0.f) p.rotation = glm::normalize(glm::quat(p.spin * dt) * p.rotation);
        // Size and colour are blended from the emitter's current fields, so changing those also
        // affects particles in flight. Halfway through life, a size going from 0.1 to 0.3 is 0.2.
        float k = std::clamp(p.age / p.life, 0.f, 1.f);
        p.size = _size + (_sizeEnd - _size) * k;
        p.color = Color{_color.r + (_colorEnd.r - _color.r) * k, _color.g + (_colorEnd.g - _color.g) * k,
                        _color.b + (_colorEnd.b - _color.b) * k, _color.a + (_colorEnd.a - _color.a) * k};
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace sf
