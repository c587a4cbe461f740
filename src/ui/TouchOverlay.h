#pragma once
// TouchOverlay: the on-screen controls a touch player needs (the joystick, FIRE, TURN, HEY) fade
// out while the player uses a keyboard and mouse or a gamepad, and come back at the first touch,
// unless the options keep them shown. Faded controls still answer a finger, so that first touch
// works where the player saw the control. A scene starts them as the last device used leaves
// them, without a fade.

#include "platform/gui/CanvasGroup.h"
#include "platform/scene/Component.h"

#include <vector>

class TouchOverlay : public sf::Component {
    SF_COMPONENT(TouchOverlay)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void Update() override;

    /// The controls are wanted on screen now.
    static bool Wanted();

    /// Opacity groups of the controls that fade.
    std::vector<sf::Ref<sf::CanvasGroup>> _controls;
    /// Seconds a fade takes, in real time (the game may be paused).
    float _fadeTime = 0.35f;

private:
    void SetAlpha(float alpha);
    float _alpha = 1.f;
};
