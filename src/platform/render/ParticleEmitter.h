#pragma once
// ParticleEmitter: small primitives thrown out of a point (shells, blood, sparks, smoke, the
// lava burst). Simulated in world space every frame and drawn by the renderer in its instanced
// batches; headless, where nothing draws them, particles only age and die. Emission is switched with SetEmitting; a burst emits at once.

#include "platform/reflect/FieldCodec.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace sf {

class ParticleEmitter : public Component {
    SF_COMPONENT(ParticleEmitter)
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::quat rotation;
        glm::vec3 spin;  ///< radians per second about each axis
        float age;
        float life;
        float size;
        Color color;
    };

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetEmitting(bool on) { _emitting = on; }
    bool IsEmitting() const { return _emitting; }
    /// Emits count particles now.
    void Emit(int count);
    void Clear() { _particles.clear(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Alive particles, or emission still on.
    bool IsAlive() const { return _emitting || !_particles.empty(); }

    bool _emitting = true;
    float _rate = 10.f;          ///< particles per second while emitting
    int _burst = 0;              ///< particles emitted on each activation
    float _lifetime = 1.f;       ///< seconds, ± _lifetimeJitter
    float _lifetimeJitter = 0.2f;
    float _speed = 2.f;          ///< metres per second along the direction, ± _speedJitter
    float _speedJitter = 0.5f;
    glm::vec3 _direction{0, 1, 0};  ///< in the emitter's own axes
    float _spread = 20.f;        ///< degrees of the cone around the direction
    float _gravity = 1.f;        ///< 1: falls under normal gravity
    float _drag = 0.f;           ///< fraction of speed lost per second
    float _size = 0.1f;          ///< metres
    float _sizeEnd = 0.1f;
    Color _color{1, 1, 1, 1};
    Color _colorEnd{1, 1, 1, 1};
    Shape _shape = Shape::Box;
    bool _unlit = false;
    float _spinSpeed = 0.f;      ///< radians per second, random axis
    float _floorY = -1e9f;       ///< particles stop falling here (shells on the ground)
    int _maxParticles = 200;

private:
    float NextFloat();  // [0, 1)
    float _carry = 0.f;
    uint64_t _rng = 0;
    std::vector<Particle> _particles;
};

}  // namespace sf
