/*
 * Copies the finished run's figures from GameModel into the labels once per enable, so time,
 * record flag and high score must be settled before the panel is activated.
 */
#include "ui/GameOverUI.h"

#include "core/GameModel.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "ui/HudText.h"

SF_REGISTER_COMPONENT(GameOverUI);

void GameOverUI::Reflect(sf::Reflector& r) {
    r.Field("_secondsAmountText", _secondsAmountText);
    r.Field("_highScoreText", _highScoreText);
    r.Field("_newRecordText", _newRecordText);
    r.Field("_playLevelsText", _playLevelsText);
}

void GameOverUI::OnEnable() {
    if (_secondsAmountText) _secondsAmountText->SetText(HudText::Seconds(GameModel::TimeSurvived) + " Seconds");
    if (_highScoreText) _highScoreText->SetText("Your Top Score: " + HudText::Seconds(GameModel::HighScore()) + " seconds");
    if (_playLevelsText) _playLevelsText->SetText(std::to_string(GameModel::LevelIndexMax) + " Levels");
    // Set both ways, so a marker left on by an earlier showing goes off again.
    if (_newRecordText) _newRecordText->SetActive(GameModel::NewHighScore);
}
