/*
 * Registers the marker component, which has no behaviour of its own.
 */
#include "platform/gui/KeyNavigation.h"

#include "platform/reflect/ComponentRegistry.h"

namespace sf {

SF_REGISTER_COMPONENT(KeyNavigation);

}  // namespace sf
