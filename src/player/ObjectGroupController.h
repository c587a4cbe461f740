#pragma once
// ObjectGroupController: picks object groups by name, normally one at a time — the weapon view
// shows one weapon model and one arm pose through two of these.

#include "player/ObjectGroup.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

class ObjectGroupController : public sf::Component {
    SF_COMPONENT(ObjectGroupController)
public:
    void Reflect(sf::Reflector& r) override;

    /// Enables every group whose object is named exactly `name`; with _enableOnlyOne the others
    /// are disabled first, so an unknown name leaves every group off.
    void SetObjectActive(const std::string& name);

    std::vector<sf::Ref<ObjectGroup>> _objects;
    bool _enableOnlyOne = true;
    /// Writes each choice to the debug log.
    bool _debug = false;
};
