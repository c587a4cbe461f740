#pragma once
// Image: a flat-coloured shape filling its rectangle (panels, bars, buttons, touch areas). An
// image with alpha 0 draws nothing but still catches pointers, which makes invisible touch areas.

#include "platform/gui/Graphic.h"

namespace sf {

enum class ImageShape { Rectangle, RoundedRectangle, Circle };

class Image : public Graphic {
    SF_COMPONENT(Image)
public:
    void Reflect(Reflector& r) override;

    ImageShape Shape() const { return _shape; }
    void SetShape(ImageShape s) { _shape = s; }

private:
    ImageShape _shape = ImageShape::Rectangle;
};

}  // namespace sf

SF_ENUM_NAMES(sf::ImageShape, {"Rectangle", sf::ImageShape::Rectangle},
              {"RoundedRectangle", sf::ImageShape::RoundedRectangle}, {"Circle", sf::ImageShape::Circle});
