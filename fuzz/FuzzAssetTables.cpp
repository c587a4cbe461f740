// The asset tables and config a user can change under the assets folder: the input is read as an
// animation clip, an animator controller, a sound recipe (synthesised), the layer table and a
// scene's lighting and fog settings.

#include "FuzzSetup.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Layers.h"
#include "platform/render/RenderSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sffuzz::Prepare();
    sf::Layers::LoadFromJson(std::string(reinterpret_cast<const char*>(data), size), "layers.json");
    sf::Layers::LoadFromJson("{}", "layers.json");
    auto j = sffuzz::Parse(data, size, "asset.json");
    if (!j) return 0;
    sffuzz::Refusable([&] { sf::AnimationClip::FromJson(*j, "Fuzz", "clip.json"); });
    sffuzz::Refusable([&] { sf::AnimatorController::FromJson(*j, "controller.json"); });
    sffuzz::Refusable([&] { sf::AudioClip::FromRecipe(*j, "Fuzz", "sound.json"); });
    sf::RenderSettings::Apply(*j, "scene.json");
    sf::RenderSettings::Apply(nullptr);
    return 0;
}
