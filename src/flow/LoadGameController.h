#pragma once
// LoadGameController: lets a level scene be started on its own. Placed in every level with the
// level's own number; when the scene was not added to "GameLevels" (no "GameController" object
// exists) it chooses that level and opens level mode, which then loads the level properly.

#include "platform/scene/Component.h"

class LoadGameController : public sf::Component {
    SF_COMPONENT(LoadGameController)
public:
    static inline const std::string LEVELS_SCENE = "GameLevels";
    static inline const std::string CONTROLLER_OBJECT = "GameController";

    void Reflect(sf::Reflector& r) override;
    void Start() override;

    int _levelIndex = 1;
};
