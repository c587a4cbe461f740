/*
 * Readies the button at Start and passes a press on to the scene's SelectTeamController. The
 * controller is looked up at each press, so it does not matter which of the two starts first.
 */
#include "ui/ZombieModeButton.h"

#include "flow/SelectTeamController.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Text.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(ZombieModeButton);

void ZombieModeButton::Reflect(sf::Reflector& r) {
    r.Field("_text", _text);
    r.Field("_canvasGroup", _canvasGroup);
    r.Method("OnPress", &ZombieModeButton::OnPress);
}

void ZombieModeButton::Start() {
    // The time scale is global, so it is set whether or not the caption and canvas group are
    // present.
    sf::Time::SetTimeScale(1.f);
    if (auto* text = _text.Get()) text->SetText(CAPTION);
    if (auto* group = _canvasGroup.Get()) group->SetAlpha(1.f);
}

void ZombieModeButton::OnPress() {
    auto* controller = SelectTeamController::Instance.Get();
    if (!controller) {
        // Only reachable with a broken scene: say so instead of a dead button.
        sf::Log::Error("ZombieModeButton: no team-selection controller in the scene");
        return;
    }
    controller->OnButtonZombie();
}
