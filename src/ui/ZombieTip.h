#pragma once
// ZombieTip: the tip shown when a zombie player tries to take food or a weapon. It only shows
// the tip; the tip's own content hides it again after a while.

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class ZombieTip : public sf::Component {
    SF_COMPONENT(ZombieTip)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;

    void ShowTip();

    /// The tip of the running scene; reads null once it is gone.
    static inline sf::Ref<ZombieTip> Instance;

    sf::Ref<sf::GameObject> _visuals;
};
