// The scene index (assets/scenes/index.json): read, then asked what the game asks of it.

#include "FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sffuzz::Prepare();
    auto j = sffuzz::Parse(data, size, "index.json");
    if (!j) return 0;
    sffuzz::Refusable([&] {
        sf::SceneIndex::LoadJson(*j, "index.json");
        sf::SceneIndex::Resolve(sf::SceneIndex::First());
        for (const std::string& name : sf::SceneIndex::Scenes()) sf::SceneIndex::Resolve(name);
        sf::SceneIndex::Resolve("Game");
    });
    sf::SceneIndex::Clear();
    return 0;
}
