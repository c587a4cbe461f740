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
    auto script = std::make_unique<sf::InputScript>();
    try {
        script->LoadJson(*j, "script.json");
    } catch (const sf::ContentError&) {
        return 0;
    }
    static sf::Engine engine;  // one for the run: making one per input costs more than the input
    sf::Input::Reset();
    engine.SetScript(std::move(script));
    // Entries are due by unscaled run time; a few frames reach those near the start, and a
    // long last frame the rest.
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60.f);
    engine.Step(1e6f);
    engine.Step(1.f / 60.f);
    engine.SetScript(nullptr);
    for (auto& scene : sf::World::Get().scenes)
        for (auto& root : scene->Roots()) sf::SceneManager::Destroy(root.get());
    engine.Step(1.f / 60.f);
    sf::Time::SetTimeScale(1.f);
    return 0;
}
