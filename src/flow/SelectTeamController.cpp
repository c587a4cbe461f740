/*
 * Stores the chosen team in GameModel, which outlives the scene change, and then loads the arena.
 * Start publishes the component through Instance and sets the camera cycle going; the three button
 * handlers, registered by name in Reflect, all end in JoinTeam.
 */
#include "flow/SelectTeamController.h"

#include "core/GameModel.h"
#include "flow/BackdropCameras.h"
#include "platform/device/Device.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

SF_REGISTER_COMPONENT(SelectTeamController);

namespace {
// The comma expression yields true whatever AddResetHook returns, so the hook is added while
// statics are initialized.
const bool registered = (GameModel::AddResetHook([] { SelectTeamController::Instance.Reset(); }), true);
}  // namespace

void SelectTeamController::Reflect(sf::Reflector& r) {
    r.Field("_cameras", _cameras);
    r.Field("_blackLoadingUI", _blackLoadingUI);
    r.Method("OnButtonRed", &SelectTeamController::OnButtonRed);
    r.Method("OnButtonBlue", &SelectTeamController::OnButtonBlue);
    r.Method("OnButtonZombie", &SelectTeamController::OnButtonZombie);
    r.Method("CycleCamera", &SelectTeamController::CycleCamera);
}

void SelectTeamController::Start() {
    Instance.Reset(this);
    if (_blackLoadingUI) _blackLoadingUI->SetActive(false);
    CycleCamera();
    InvokeRepeating("CycleCamera", 0.f, 4.f);
}

void SelectTeamController::Update() {
    if (sf::GuiSystem::EscapeForScreen()) sf::Device::Quit();
}

// The numbers match EnemyBase::Team (0 zombie, 1 blue, 2 red), which FindClosestTarget compares
// with PlayerTeam: after JoinTeam(2), NPCs of team 2 skip the player as a target.
void SelectTeamController::OnButtonRed() { JoinTeam(2); }
void SelectTeamController::OnButtonBlue() { JoinTeam(1); }
void SelectTeamController::OnButtonZombie() { JoinTeam(0); }

void SelectTeamController::JoinTeam(int team) {
    GameModel::PlayerTeam = team;
    sf::SceneManager::LoadScene("Survival");
    if (_blackLoadingUI) _blackLoadingUI->SetActive(true);
}

void SelectTeamController::CycleCamera() {
    // A negative index leaves _activeCamera as it was.
    if (int index = BackdropCameras::Cycle(_cameras); index >= 0) _activeCamera = index;
}
