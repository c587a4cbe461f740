#pragma once
// Image: a flat-coloured shape filling its rectangle (panels, bars, buttons, touch areas; a
// triangle pointing out of one side makes arrows and hints). An image with alpha 0 draws nothing
// but still catches pointers, which makes invisible touch areas.

#include "platform/gui/Graphic.h"

namespace sf {

enum class ImageShape { Rectangle, RoundedRectangle, Circle, TriangleUp, TriangleDown, TriangleLeft, TriangleRight };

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
              {"RoundedRectangle", sf::ImageShape::RoundedRectangle}, {"Circle", sf::ImageShape::Circle},
              {"TriangleUp", sf::ImageShape::TriangleUp}, {"TriangleDown", sf::ImageShape::TriangleDown},
              {"TriangleLeft", sf::ImageShape::TriangleLeft}, {"TriangleRight", sf::ImageShape::TriangleRight});
