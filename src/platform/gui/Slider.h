#pragma once
// Slider: a bar showing a value from 0 (empty) to 1 (full). The fill object's anchors follow the
// value along the bar's direction, so a fill stretched over the bar (sizeDelta 0) covers exactly
// the filled part. The bar shows a value; it does not take pointer input.

#include "platform/gui/RectTransform.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Component.h"

namespace sf {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
    SF_COMPONENT(Slider)
public:
    void Reflect(Reflector& r) override;
    void Awake() override { UpdateFill(); }

    float Value() const { return _value; }
    /// 0..1 (clamped; not a number reads as 0); the fill follows at once.
    void SetValue(float value);
    /// The fill's object (code shows or hides it for an empty bar), or null.
    GameObject* Fill() const;
    RectTransform* FillRect() const { return _fillRect.Get(); }
    SliderDirection Direction() const { return _direction; }

private:
    void UpdateFill();
    float _value = 0.f;
    Ref<RectTransform> _fillRect;
    SliderDirection _direction = SliderDirection::LeftToRight;
};

}  // namespace sf

SF_ENUM_NAMES(sf::SliderDirection, {"LeftToRight", sf::SliderDirection::LeftToRight},
              {"RightToLeft", sf::SliderDirection::RightToLeft}, {"BottomToTop", sf::SliderDirection::BottomToTop},
              {"TopToBottom", sf::SliderDirection::TopToBottom});
