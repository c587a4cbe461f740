/*
 * Asks the device for a screenshot under the next number and returns its path, or returns an empty
 * string when none is due. The number and the time of the last picture are static, so they are
 * shared by all instances.
 */
#include "world/ScreenShotMaker.h"

#include "core/GameModel.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(ScreenShotMaker);

namespace {
// The constructor of g_statics runs during static initialisation, so the hook is registered
// without any component having to exist.
struct ScreenShotMakerStatics {
    ScreenShotMakerStatics() {
        GameModel::AddResetHook([] {
            ScreenShotMaker::counter = 0;
            ScreenShotMaker::_lastTime = 0.f;
        });
    }
} g_statics;
}  // namespace

void ScreenShotMaker::Reflect(sf::Reflector& r) { r.Method("CaptureScreenshot", &ScreenShotMaker::Capture); }

std::string ScreenShotMaker::CaptureScreenshot() {
    if (!sf::Device::IsDevelopmentRun()) return {};
    const float now = float(sf::Time::SceneTime());
    // The comparison is strict: after a picture at 2.0 s the next one is taken only once the scene
    // clock is past 2.1 s.
    if (!(now > _lastTime + 0.1f)) return {};
    std::string path = sf::Device::PersistentDataPath() + "/Screens" + std::to_string(counter) + ".png";
    sf::Log::Info(path);
    sf::Device::RequestScreenshot(path);
    ++counter;
    _lastTime = now;
    return path;
}
