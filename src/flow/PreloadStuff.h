#pragma once
// PreloadStuff: a list of looks a scene wants ready before they first appear. Data only.

#include "platform/scene/Component.h"

#include <string>
#include <vector>

class PreloadStuff : public sf::Component {
    SF_COMPONENT(PreloadStuff)
public:
    void Reflect(sf::Reflector& r) override;

    std::vector<std::string> _textures;
};
