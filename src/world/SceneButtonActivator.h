#pragma once
// SceneButtonActivator: what a floor button switches. The base does nothing; a switch target
// (a gate, say) overrides the press and, if it needs them, its own first-frame and per-frame
// steps.

#include "platform/scene/Component.h"

class SceneButtonActivator : public sf::Component {
    SF_COMPONENT(SceneButtonActivator)
public:
    void Start() override { OnStart(); }
    void Update() override { OnUpdate(); }

    /// A button was pressed.
    virtual void OnPress() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
};
