/*
 * Reflects the flag that controls share; Toggle::Reflect calls it before its own fields.
 */
#include "platform/gui/Selectable.h"

#include "platform/reflect/Reflector.h"

namespace sf {

void Selectable::Reflect(Reflector& r) { r.Field("_interactable", _interactable); }

}  // namespace sf
