/*
 * Adds the label's own text, size and alignment to the fields that Graphic reflects.
 */
#include "platform/gui/Text.h"

#include "platform/reflect/Reflector.h"

namespace sf {

SF_REGISTER_COMPONENT(Text);

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("_text", _text);
    r.Field("_fontSize", _fontSize);
    r.Field("_alignment", _alignment);
}

}  // namespace sf
