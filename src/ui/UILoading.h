#pragma once
// UILoading: a white cover over the screen that fades out during the first second of a scene,
// hiding the frames in which the scene is still settling, and then removes itself.

#include "platform/gui/Image.h"
#include "platform/scene/Component.h"

class UILoading : public sf::Component {
    SF_COMPONENT(UILoading)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void Update() override;

    sf::Ref<sf::Image> _image;
};
