#pragma once
// ObjectGroup: a named set of scene objects switched on and off together (one weapon model, one
// arm pose). The group's own object name is what an ObjectGroupController looks it up by.

#include "platform/scene/Component.h"

#include <vector>

class ObjectGroup : public sf::Component {
    SF_COMPONENT(ObjectGroup)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;

    /// Records the state and activates or deactivates every present object of the group.
    void SetObjectGroupEnabled(bool isEnabled);
    bool IsGroupEnabled() const { return _isActive; }

    std::vector<sf::Ref<sf::GameObject>> _objects;
    bool _onByDefault = false;

private:
    bool _isActive = false;
    // Set once someone chose the state; the default must not undo a choice made by a component
    // that started earlier in the same frame (an NPC showing its weapon from its own Start).
    bool _chosen = false;
};
