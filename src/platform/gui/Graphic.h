#pragma once
// Graphic: the base of the user-interface elements that show something (images, text labels).
// A graphic with _raycastTarget on is what pointers hit; the controls on it or above it in the
// hierarchy then receive the pointer.

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"

namespace sf {

class Graphic : public Component {
public:
    void Reflect(Reflector& r) override;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    /// The colour's alpha times the opacity groups above, 0..1: what drawing uses.
    float EffectiveAlpha() const;

protected:
    Color _color;
    bool _raycastTarget = true;
};

}  // namespace sf
