/*
 * Turns its object each frame by a per-axis rate times the frame's delta time, independent of
 * frame rate.
 */
#include "platform/demo/Rotator.h"

#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"

namespace sf {

SF_REGISTER_COMPONENT(Rotator);

void Rotator::Reflect(Reflector& r) { r.Field("_degreesPerSecond", _degreesPerSecond); }

void Rotator::Update() { transform().Rotate(_degreesPerSecond * Time::DeltaTime()); }

}  // namespace sf
