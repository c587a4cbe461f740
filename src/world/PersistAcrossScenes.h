#pragma once
// PersistAcrossScenes: keeps its object alive across scene loads (the background music).

#include "platform/scene/Component.h"

class PersistAcrossScenes : public sf::Component {
    SF_COMPONENT(PersistAcrossScenes)
public:
    void Start() override;
};
