/*
 * Registers the base switch target as a component; its three hooks do nothing until a subclass
 * overrides them.
 */
#include "world/SceneButtonActivator.h"

SF_REGISTER_COMPONENT(SceneButtonActivator);
