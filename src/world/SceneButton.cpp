/*
 * Start shows the red renderer and hides the green one. The first trigger entry swaps them, plays
 * the press state and the sound, calls the activator's OnPress and destroys the component. Each
 * reference is tested before use, so a button that lacks one still does the rest.
 */
#include "world/SceneButton.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/trace/Trace.h"
#include "world/SceneButtonActivator.h"

SF_REGISTER_COMPONENT(SceneButton);

void SceneButton::Reflect(sf::Reflector& r) {
    r.Field("_button", _button);
    r.Field("_activator", _activator);
    r.Field("_audio", _audio);
    r.Field("_rendererRed", _rendererRed);
    r.Field("_rendererGreen", _rendererGreen);
}

void SceneButton::Start() {
    if (_rendererRed) _rendererRed->_visible = true;
    if (_rendererGreen) _rendererGreen->_visible = false;
}

void SceneButton::OnTriggerEnter(sf::Collider& other) {
    // Two bodies may arrive in the same step; the component only goes at the end of the frame.
    if (IsDestroyRequested()) return;
    if (sf::Trace::Enabled()) sf::Trace::Event("ButtonPressed", nlohmann::json{{"button", Name()}, {"by", other.gameObject()->Name()}});
    if (_button) _button->Play(PRESS_STATE);
    if (_activator) _activator->OnPress();
    if (_audio) _audio->Play();
    if (_rendererRed) _rendererRed->_visible = false;
    if (_rendererGreen) _rendererGreen->_visible = true;
    // Passes the component and not its game object, so only the reaction to the trigger goes and
    // the pressed look stays.
    sf::SceneManager::Destroy(this);
}
