#pragma once
// YouAreHungryUI: marks the hunger warning of the arena HUD. The HUD shows and hides its object
// as food runs out and is eaten again; the warning itself has no behaviour.

#include "platform/scene/Component.h"

class YouAreHungryUI : public sf::Component {
    SF_COMPONENT(YouAreHungryUI)
};
