/*
 * Turns a drag into a deflection, offers it to Input as two axes and walks the target with it.
 * Follow() sets _dragValue while _dragPointer holds the finger; Value() returns that or Input's
 * raw axes, and both the axis providers and Update() read through it. All sticks share one mover
 * drive, and Update() does nothing until it is set.
 */
#include "platform/gui/Joystick.h"

#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace sf {

SF_REGISTER_COMPONENT(Joystick);

namespace {
Joystick::MoverDrive& Drive() {
    static Joystick::MoverDrive d;
    return d;
}
}  // namespace

void Joystick::Reflect(Reflector& r) {
    r.Field("_walkSpeed", _walkSpeed);
    r.Field("_movementRange", _movementRange);
    r.Field("_horizontalAxis", _horizontalAxis);
    r.Field("_verticalAxis", _verticalAxis);
    r.Field("_moveTarget", _moveTarget);
}

void Joystick::SetMoverDrive(MoverDrive drive) { Drive() = std::move(drive); }

void Joystick::OnEnable() {
    Ref<Joystick> self(this);
    Input::SetAxisProvider(_horizontalAxis, this, [self] { return self ? self->Horizontal() : 0.f; });
    Input::SetAxisProvider(_verticalAxis, this, [self] { return self ? self->Vertical() : 0.f; });
}

void Joystick::OnDisable() {
    Input::ClearAxisProvider(_horizontalAxis, this);
    Input::ClearAxisProvider(_verticalAxis, this);
    // Forgetting the drag keeps an old deflection from returning when the stick is enabled again.
    _dragPointer.reset();
    _dragValue = glm::vec2(0.f);
}

glm::vec2 Joystick::Value() const {
    if (_dragPointer) return _dragValue;
    // GetAxisRaw must not ask the axis providers: they call Value(), and the two would recurse
    // without end.
    return {Input::GetAxisRaw(_horizontalAxis), Input::GetAxisRaw(_verticalAxis)};
}

glm::vec3 Joystick::WalkDisplacement(const Transform& facing, float dt) const {
    return facing.Forward() * (Vertical() * _walkSpeed * dt);
}

void Joystick::Update() {
    GameObject* target = _moveTarget.Get();
    if (!target || !Drive()) return;
    glm::vec3 d = WalkDisplacement(target->transform(), Time::DeltaTime());
    if (d != glm::vec3(0.f)) Drive()(*target, d);
}

void Joystick::OnBeginDrag(const PointerEvent& e) {
    // The latest drag takes over; the earlier pointer's moves and end no longer match and are
    // ignored.
    _dragPointer = e.pointerId;
    Follow(e);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (_dragPointer == e.pointerId) Follow(e);
}

void Joystick::OnEndDrag(const PointerEvent& e) {
    if (_dragPointer != e.pointerId) return;
    _dragPointer.reset();
    _dragValue = glm::vec2(0.f);
}

void Joystick::Follow(const PointerEvent& e) {
    Rect rect;
    const Canvas* canvas = nullptr;
    if (!RectTransform::CanvasRectOf(*gameObject(), rect, &canvas)) return;
    float range = _movementRange > 0.f ? _movementRange : 1.f;
    glm::vec2 offset = e.position / canvas->ScaleFactor() - rect.Center();
    glm::vec2 v(offset.x / range, -offset.y / range);  // screen y grows down, the stick's up is +
    float len = glm::length(v);
    // With range 100, an offset of (300, -400) gives (3, 4), length 5, cut to (0.6, 0.8). Shorter
    // deflections stay as they are.
    _dragValue = len > 1.f ? v / len : v;
}

}  // namespace sf
