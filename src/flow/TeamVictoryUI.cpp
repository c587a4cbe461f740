/*
 * Start updates GameModel at once and leaves only the scene change to a timer, so the new mission
 * number is in place before the arena loads.
 */
#include "flow/TeamVictoryUI.h"

#include "core/GameModel.h"
#include "flow/BackdropCameras.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(TeamVictoryUI);

void TeamVictoryUI::Reflect(sf::Reflector& r) {
    r.Field("_textBlueWins", _textBlueWins);
    r.Field("_textRedWins", _textRedWins);
    r.Field("_textDraw", _textDraw);
    r.Field("_cameras", _cameras);
    r.Method("LoadGame", &TeamVictoryUI::LoadGame);
    r.Method("CycleCamera", &TeamVictoryUI::CycleCamera);
}

void TeamVictoryUI::Start() {
    for (auto* label : {&_textBlueWins, &_textRedWins, &_textDraw})
        if (*label) (*label)->SetActive(false);
    GameModel::SetMissionNumber(GameModel::CountUp(GameModel::MissionNumber()));
    GameModel::RedBlueScoreStartSet = false;
    GameModel::NewGame = true;
    // The method is given by name, so the string has to match the one registered in Reflect.
    Invoke("LoadGame", 3.f);
    CycleCamera();
}

void TeamVictoryUI::LoadGame() { sf::SceneManager::LoadScene("Survival"); }

void TeamVictoryUI::CycleCamera() {
    // With a negative index the last active camera stays recorded.
    if (int index = BackdropCameras::Cycle(_cameras); index >= 0) _activeCamera = index;
}
