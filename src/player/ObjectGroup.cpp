/*
 * Applies one on/off state to a list of scene objects; at start the default is used only if no
 * call has chosen a state before.
 */
#include "player/ObjectGroup.h"

#include "platform/reflect/Reflector.h"

SF_REGISTER_COMPONENT(ObjectGroup);

void ObjectGroup::Reflect(sf::Reflector& r) {
    r.Field("_objects", _objects);
    r.Field("_onByDefault", _onByDefault);
}

void ObjectGroup::Start() {
    if (!_chosen) SetObjectGroupEnabled(_onByDefault);
}

void ObjectGroup::SetObjectGroupEnabled(bool isEnabled) {
    _chosen = true;
    _isActive = isEnabled;
    for (auto& object : _objects)
        if (object) object->SetActive(isEnabled);
}
