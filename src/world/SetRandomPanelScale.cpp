/*
 * Each time the component is enabled it looks up its RectTransform and draws one factor for both x
 * and y, so the picture keeps its proportions. Without a RectTransform nothing changes.
 */
#include "world/SetRandomPanelScale.h"

#include "platform/gui/RectTransform.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"

SF_REGISTER_COMPONENT(SetRandomPanelScale);

void SetRandomPanelScale::Reflect(sf::Reflector& r) {
    r.Field("_min", _min);
    r.Field("_max", _max);
}

void SetRandomPanelScale::OnEnable() {
    _panel = GetComponent<sf::RectTransform>();
    if (!_panel) return;
    const float s = sf::Random::Range(_min, _max);
    // The scale is replaced, not multiplied, so sizes do not build up over repeated showings.
    _panel->transform().SetLocalScale({s, s, 1.f});
}
