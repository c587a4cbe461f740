/*
 * Registers a marker component that adds nothing to its base class.
 */
#include "ui/YouAreHungryUI.h"

#include "platform/reflect/ComponentRegistry.h"

SF_REGISTER_COMPONENT(YouAreHungryUI);
