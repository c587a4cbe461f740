/*
 * Registers the image component and adds its shape to Graphic's reflected fields.
 */
#include "platform/gui/Image.h"

#include "platform/reflect/Reflector.h"

namespace sf {

SF_REGISTER_COMPONENT(Image);

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("_shape", _shape);
}

}  // namespace sf
