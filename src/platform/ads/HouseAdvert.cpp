/*
 * Runs one advert card from appearing to closing. Update adds up the time shown, refreshes the
 * close button from it and looks for keys, pad buttons and the timeout; a click arrives through
 * the button's event. All these ways out end in Close, which tests CanClose for itself. Configure
 * and Start both refresh the button, so it looks right before the first Update.
 */
#include "platform/ads/HouseAdvert.h"

#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Text.h"
#include "platform/input/Input.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <cmath>
#include <string>

namespace sf {

SF_REGISTER_COMPONENT(HouseAdvert);

void HouseAdvert::Reflect(Reflector& r) {
    r.Field("_closeButton", _closeButton);
    r.Field("_closeLabel", _closeLabel);
    r.Field("_closeGroup", _closeGroup);
    r.Method("Close", &HouseAdvert::Close);
}

void HouseAdvert::Configure(float closeAfter, float unattendedClose) {
    _closeAfter = closeAfter;
    _unattendedClose = unattendedClose;
    ShowCloseState();
}

void HouseAdvert::Start() {
    if (auto* b = _closeButton.Get()) b->OnClick.Add(this, &HouseAdvert::Close);
    ShowCloseState();
}

void HouseAdvert::Update() {
    _shownFor += Time::UnscaledDeltaTime();
    ShowCloseState();
    if (!CanClose()) return;
    // A pad's player reaches for A or B to dismiss a card with one button on it; Start comes as
    // Escape.
    if (Input::GetKeyDown("Escape") || Input::GetKeyDown("Return") || Input::GetButtonDown("Fire2") ||
        Input::GetButtonDown("Fire3"))
        Close();
    // A delay of 0 or more arms self-closing: with 3 seconds locked and 2 unattended, the card
    // closes once 5 seconds have passed.
    if (_unattendedClose >= 0.f && _shownFor >= _closeAfter + _unattendedClose) Close();
}

void HouseAdvert::Close() {
    // Clicks come here without passing the test in Update, and a key and the timeout can both call
    // this in one frame; _closing lets only the first call request the destroy.
    if (!CanClose() || _closing) return;
    _closing = true;
    SceneManager::Destroy(gameObject());
}

void HouseAdvert::ShowCloseState() {
    const bool can = CanClose();
    if (auto* b = _closeButton.Get()) b->SetInteractable(can);
    if (auto* g = _closeGroup.Get()) g->SetAlpha(can ? 1.f : 0.4f);
    // Rounding up keeps the count from reading 0 while the button is still locked: at 2.1 of 3
    // seconds, 0.9 remain and the label says 1.
    if (auto* t = _closeLabel.Get())
        t->SetText(can ? CLOSE_CAPTION : "Close in " + std::to_string(int(std::ceil(_closeAfter - _shownFor))));
}

}  // namespace sf
