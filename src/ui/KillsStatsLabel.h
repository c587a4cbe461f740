#pragma once
// KillsStatsLabel: the label of one kill count on the arena HUD ("x12"), with a smaller font
// once the count needs four digits so that it still fits its box.

#include "platform/gui/Text.h"
#include "platform/scene/Component.h"

class KillsStatsLabel : public sf::Component {
    SF_COMPONENT(KillsStatsLabel)
public:
    static constexpr int FONT_SIZE_NORMAL = 80;
    static constexpr int FONT_SIZE_SMALL = 45;

    void Reflect(sf::Reflector& r) override;
    void SetNumber(int killCount);

    sf::Ref<sf::Text> _text;
};
