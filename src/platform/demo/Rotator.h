#pragma once
// Rotator: turns its object at a steady rate. The engine's sandbox scene uses it to show
// objects updating every frame.

#include "platform/scene/Component.h"

#include <glm/glm.hpp>

namespace sf {

class Rotator : public Component {
    SF_COMPONENT(Rotator)
public:
    void Reflect(Reflector& r) override;
    void Update() override;

    /// degrees per second about each local axis
    glm::vec3 _degreesPerSecond{0.f, 90.f, 0.f};
};

}  // namespace sf
