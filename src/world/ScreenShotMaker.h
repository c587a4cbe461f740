#pragma once
// ScreenShotMaker: a development aid that saves numbered screenshots ("Screens0.png", ...) into
// the data folder, at most one per 0.1 s of the scene clock. Outside development runs it does
// nothing.

#include "platform/scene/Component.h"

#include <string>

class ScreenShotMaker : public sf::Component {
    SF_COMPONENT(ScreenShotMaker)
public:
    void Reflect(sf::Reflector& r) override;

    /// The path the screenshot goes to, or empty when none is taken.
    static std::string CaptureScreenshot();
    /// CaptureScreenshot for bindings and delayed calls.
    void Capture() { CaptureScreenshot(); }

    static inline int counter = 0;
    /// Scene-clock seconds of the last screenshot.
    static inline float _lastTime = 0.f;
};
