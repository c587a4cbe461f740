#pragma once
// SetRandomPanelScale: gives a UI picture (a blood splash, a tip bubble) a different size every
// time it is shown, drawn between _min and _max.

#include "platform/scene/Component.h"

namespace sf {
class RectTransform;
}

class SetRandomPanelScale : public sf::Component {
    SF_COMPONENT(SetRandomPanelScale)
public:
    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;

    sf::Ref<sf::RectTransform> _panel;
    float _min = 1.f;
    float _max = 1.f;
};
