// Scenes and templates: the input is read as a scene file and as a template node and built with
// every component field, reference, asset and template instance it names, as loading a scene
// does before anything runs; the scene's lighting and fog settings are applied.

#include "FuzzSetup.h"

#include "platform/content/ContentLoader.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sffuzz::Prepare();
    auto j = sffuzz::Parse(data, size, "fuzz.json");
    if (!j) return 0;
    // Components are made and their fields set; the objects stay detached and go with the input.
    static sf::Engine engine;
    sffuzz::Refusable([&] {
        sf::json settings;
        auto roots = sf::ContentLoader::BuildSceneJson(*j, "fuzz.json", &settings);
        sf::RenderSettings::Apply(settings, "fuzz.json");
    });
    sffuzz::Refusable([&] { sf::ContentLoader::BuildNode(*j, "fuzz.json"); });
    sf::RenderSettings::Apply(nullptr);
    return 0;
}
