#pragma once
// Joystick: the on-screen movement stick. A drag that starts inside its rectangle deflects it:
// the offset of the pointer from the rectangle's centre, divided by _movementRange (canvas
// units) and kept within the unit circle, gives Horizontal (right +) and Vertical (up +), -1..1.
// Without a drag it reads the keys and direct axis values (WASD and the arrows, scripts, later a
// gamepad), so Input::GetAxis("Horizontal"/"Vertical") and the stick always agree while it is
// active: the stick answers those axes for Input.
//
// Walking: with a _moveTarget set and a mover drive installed (by the physics service), every
// frame the stick asks the drive to move the target along its facing by
// Vertical x _walkSpeed x frame time. The stick itself never moves anything.

#include "platform/gui/PointerReceiver.h"
#include "platform/scene/Component.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>

namespace sf {

class Transform;

class Joystick : public Component, public PointerReceiver {
    SF_COMPONENT(Joystick)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// (Horizontal, Vertical), each -1..1, length at most 1 while dragged.
    glm::vec2 Value() const;
    float Horizontal() const { return Value().x; }
    float Vertical() const { return Value().y; }
    bool Dragged() const { return _dragPointer.has_value(); }

    /// m/s at full deflection, >= 0
    float WalkSpeed() const { return _walkSpeed; }
    void SetWalkSpeed(float speed) { _walkSpeed = speed < 0.f ? 0.f : speed; }
    GameObject* MoveTarget() const { return _moveTarget.Get(); }
    void SetMoveTarget(GameObject* target) { _moveTarget.Reset(target); }
    /// Metres to move a body facing like `facing` over dt seconds.
    glm::vec3 WalkDisplacement(const Transform& facing, float dt) const;

    /// Moves a target by a world displacement (a character mover sweeps and slides it).
    using MoverDrive = std::function<void(GameObject& target, const glm::vec3& displacement)>;
    static void SetMoverDrive(MoverDrive drive);

    bool ReceivesDrag() const override { return true; }
    bool AcceptsPointer() const override { return Usable(*this); }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

private:
    void Follow(const PointerEvent& e);
    float _walkSpeed = 3.f;
    float _movementRange = 100.f;
    std::string _horizontalAxis = "Horizontal";
    std::string _verticalAxis = "Vertical";
    Ref<GameObject> _moveTarget;

    std::optional<int> _dragPointer;
    glm::vec2 _dragValue{0.f};
};

}  // namespace sf
