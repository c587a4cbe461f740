// Input scripts (--script FILE): the input is read as a script, then every entry is fed and a
// frame runs, so each entry's action (keys, pointer, touches, buttons, axes, console commands,
// presses of UI elements) is carried out.

#include "FuzzSetup.h"

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sffuzz::Prepare();
    auto j = sffuzz::Parse(data, size, "script.json");
    if (!j) return 0;
    sf::InputScript script;
    try {
        script.LoadJson(*j, "script.json");
    } catch (const sf::ContentError&) {
        return 0;
    }
    static sf::Engine engine;  // one for the run: making one per input costs more than the input
    sf::Input::Reset();
    // Every entry falls due at once (frames are never longer than a second, so waiting for
    // its time is not an option), and a frame takes in what they did.
    script.Feed(1e300);
    engine.Step(1.f / 60.f);
    engine.Step(1.f / 60.f);
    for (auto& scene : sf::World::Get().scenes)
        for (auto& root : scene->Roots()) sf::SceneManager::Destroy(root.get());
    engine.Step(1.f / 60.f);
    sf::Time::SetTimeScale(1.f);
    return 0;
}
