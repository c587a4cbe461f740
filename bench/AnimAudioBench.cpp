// Animation and audio costs per frame: sampling skeleton clips and mixing sources.

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Assets.h"
#include "platform/content/JsonFile.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Times three pieces of per-frame or load work in isolation: advancing skeleton animations, mixing
// looping sources and synthesising a piece of music. The bone paths below serve both sides of the
// animation case, naming the curves of the clip and the objects of each skeleton, so the two match
// by construction. Scene and clip setup stays outside the timed loops, which call the system or
// the mixer directly instead of stepping the whole engine.
const char* const Bones[] = {"Hips", "Hips/Spine", "Hips/Spine/Neck", "Hips/Spine/Neck/Head",
                             "Hips/Spine/ArmL", "Hips/Spine/ArmL/ForeArmL", "Hips/Spine/ArmR",
                             "Hips/Spine/ArmR/ForeArmR", "Hips/LegL", "Hips/LegL/ShinL", "Hips/LegR",
                             "Hips/LegR/ShinR"};

// A run cycle shape: every bone swings through five rotation keys, the hips also bob.
std::shared_ptr<const sf::AnimationClip> RunClip() {
    sf::json curves = sf::json::array();
    for (const char* bone : Bones) {
        sf::json keys = sf::json::array();
        // Keys fall at 0, 0.2, 0.4, 0.6 and 0.8 s, the last at the clip's length. The x value
        // alternates -30, 30, -30, 30, -30 while z climbs from 0 to 20.
        for (int k = 0; k <= 4; ++k)
            keys.push_back({{"time", k * 0.2}, {"value", {k % 2 ? 30 : -30, 0, k * 5}}});
        curves.push_back({{"path", bone}, {"property", "rotation"}, {"keys", keys}});
    }
    // A second curve for the hips, which makes 13 curves for the 12 bones.
    curves.push_back({{"path", "Hips"}, {"property", "position"},
                      {"keys", {{{"time", 0}, {"value", {0, 1, 0}}}, {{"time", 0.8}, {"value", {0, 1.1, 0}}}}}});
    return sf::AnimationClip::FromJson({{"length", 0.8}, {"wrap", "loop"}, {"curves", curves}}, "Bench/Run", "bench");
}

void BuildSkeleton(sf::GameObject* root) {
    for (const char* bone : Bones) {
        std::string path = bone;
        auto slash = path.rfind('/');
        // The parent is looked up among the objects already made, so Bones must list each parent
        // before its children: "Hips/Spine/Neck" needs "Hips/Spine" to exist.
        sf::Transform* parent = slash == std::string::npos ? &root->transform() : root->transform().Find(path.substr(0, slash));
        // For "Hips" there is no slash, and npos + 1 wraps to 0, so the whole string becomes the
        // name.
        sf::SceneManager::CreateGameObject(path.substr(slash + 1), parent);
    }
}

void BM_AnimateStickmen(benchmark::State& state) {
    sf::Engine engine;
    auto clip = RunClip();
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = sf::SceneManager::CreateGameObject("Stickman");
        BuildSkeleton(go);
        auto* a = go->AddComponent<sf::Animation>();
        a->AddClip(clip);
        a->Play("Run");
    }
    auto* sys = engine.GetSystem<sf::AnimationSystem>();
    // Advances the animation system alone, which keeps the rest of a frame out of the figure.
    for (auto _ : state) sys->Advance(1.f / 60.f);
    // Counts one stickman per iteration as an item, so the 30 and 300 rows can be compared by
    // rate.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimateStickmen)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_MixFrame(benchmark::State& state) {
    sf::Engine engine;
    std::vector<float> samples(44100);
    // A sawtooth that rises from -0.5 to 0.49 in steps of 0.01 and repeats every 100 samples.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(i % 100) / 100.f - 0.5f;
    auto clip = sf::AudioClip::FromSamples("Bench", samples);
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* s = sf::SceneManager::CreateGameObject("Speaker")->AddComponent<sf::AudioSource>();
        s->SetClip(clip);
        // Looping keeps the sources sounding however many iterations run; a source that reached
        // its end would leave the mixer less to do.
        s->SetLoop(true);
        s->Play();
    }
    // 735 is 44100 / 60, a sixtieth of the clip's sample count.
    std::vector<float> out(735);
    auto& mixer = engine.GetSystem<sf::AudioSystem>()->Mixer();
    for (auto _ : state) {
        mixer.Mix(out.data(), int(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MixFrame)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseArenaMusic(benchmark::State& state) {
    // Loaded once before the loop, so reading and parsing the file are not part of the synthesis
    // time.
    sf::json recipe = sf::JsonFile::Load(std::string(STICKFRONT_SOURCE_ASSETS) + "/sounds/Music/Arena.json");
    for (auto _ : state) benchmark::DoNotOptimize(sf::AudioClip::FromRecipe(recipe, "Music/Arena", "bench"));
}
BENCHMARK(BM_SynthesiseArenaMusic)->Unit(benchmark::kMillisecond);

}  // namespace
