/*
 * Switches object groups by comparing the requested name with each group's own name.
 */
#include "player/ObjectGroupController.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(ObjectGroupController);

void ObjectGroupController::Reflect(sf::Reflector& r) {
    r.Field("_objects", _objects);
    r.Field("_enableOnlyOne", _enableOnlyOne);
    r.Field("_debug", _debug);
}

void ObjectGroupController::SetObjectActive(const std::string& name) {
    if (_debug) sf::Log::Info("SetObjectActive " + name);
    if (_enableOnlyOne)
        for (auto& group : _objects)
            if (group) group->SetObjectGroupEnabled(false);
    // This pass must follow the disabling one, or the chosen group would end up off. It does not
    // stop at the first match, so groups that share a name are all enabled.
    for (auto& group : _objects) {
        if (!group || group->Name() != name) continue;
        group->SetObjectGroupEnabled(true);
        // The double space is what log readers of this line match on.
        if (_debug) sf::Log::Info("found with name =  " + name);
    }
}
