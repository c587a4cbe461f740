#pragma once
// Text: a label. Font size is in canvas units (pixels of the reference screen); alignment places
// the text inside the label's rectangle. Labels let pointers through unless _raycastTarget is
// set, so a caption never steals a press from the button or touch area it sits on.

#include "platform/gui/Graphic.h"

#include <string>

namespace sf {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
    SF_COMPONENT(Text)
public:
    Text() { _raycastTarget = false; }
    void Reflect(Reflector& r) override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    /// canvas units, >= 1
    void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }

private:
    std::string _text;
    int _fontSize = 14;
    TextAlignment _alignment = TextAlignment::UpperLeft;
};

}  // namespace sf

SF_ENUM_NAMES(sf::TextAlignment, {"UpperLeft", sf::TextAlignment::UpperLeft}, {"UpperCenter", sf::TextAlignment::UpperCenter},
              {"UpperRight", sf::TextAlignment::UpperRight}, {"MiddleLeft", sf::TextAlignment::MiddleLeft},
              {"MiddleCenter", sf::TextAlignment::MiddleCenter}, {"MiddleRight", sf::TextAlignment::MiddleRight},
              {"LowerLeft", sf::TextAlignment::LowerLeft}, {"LowerCenter", sf::TextAlignment::LowerCenter},
              {"LowerRight", sf::TextAlignment::LowerRight});
