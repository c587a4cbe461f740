#pragma once
// TeamVictoryUI: the screen after a completed mission. It moves on to the next mission, ends
// the team match so that the next one starts from 0 to 0, and returns to the arena 3 s later.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

class TeamVictoryUI : public sf::Component {
    SF_COMPONENT(TeamVictoryUI)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;

    void LoadGame();
    void CycleCamera();

private:
    sf::Ref<sf::GameObject> _textBlueWins;
    sf::Ref<sf::GameObject> _textRedWins;
    sf::Ref<sf::GameObject> _textDraw;
    std::vector<sf::Ref<sf::GameObject>> _cameras;
    int _activeCamera = 0;
};
