#pragma once
// GameOverUI: fills the labels of the arena's game-over panel (time survived, top score, the
// new-record marker and the level-mode offer) every time the panel is shown.

#include "platform/gui/Text.h"
#include "platform/scene/Component.h"

class GameOverUI : public sf::Component {
    SF_COMPONENT(GameOverUI)
public:
    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;

    sf::Ref<sf::Text> _secondsAmountText;
    sf::Ref<sf::Text> _highScoreText;
    sf::Ref<sf::GameObject> _newRecordText;
    sf::Ref<sf::Text> _playLevelsText;
};
