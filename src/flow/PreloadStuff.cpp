/*
 * Binds the list of texture names to reflection as "_textures".
 */
#include "flow/PreloadStuff.h"

#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(PreloadStuff);

void PreloadStuff::Reflect(sf::Reflector& r) { r.Field("_textures", _textures); }
