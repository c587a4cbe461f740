/*
 * Binds the lighting style to reflection by name and builds the component's label.
 */
#include "flow/LevelSettings.h"

#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(LevelSettings);

void LevelSettings::Reflect(sf::Reflector& r) { r.Field("LightingStyle", LightingStyle); }

std::string LevelSettings::Description() const { return Name() + " (" + TypeName() + ")"; }
