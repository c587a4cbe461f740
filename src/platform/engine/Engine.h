#pragma once
// Engine: one run of the engine. Creating it resets every engine service to a clean state
// (scenes, clocks, delayed calls, input); Step runs one frame in the order below, which tests
// may rely on:
//   1 input   2 Start   3 fixed steps (FixedUpdate, physics, triggers)   4 Update
//   5 delayed calls   6 navigation and animation   7 LateUpdate
//   8 end of frame: destroys, then scene loads   (9 render, windowed only)
// Only one Engine exists at a time.
//
// A modal object (a full-screen advert) holds the rest of the game while it is up, the way the
// system's own screens hold a game on a phone: the scaled clocks stand still, and only the modal
// object's subtree starts, updates and late-updates; fixed steps and delayed calls wait.
// Pointers still go through the user interface (the modal object covers the screen), and the
// engine systems still run, at a frame time of 0.

#include "platform/engine/EngineSystem.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <vector>

namespace sf {

class GameObject;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Instance();

    /// At most this many fixed steps run in one frame; scaled time beyond them is dropped, so a
    /// slow frame cannot make the next one slower still.
    static constexpr int MaxFixedStepsPerFrame = 100;

    /// Runs one frame of dt unscaled seconds.
    void Step(float dt);
    /// Feeds the script's entries in the input step of each frame.
    void SetScript(std::unique_ptr<InputScript> script) { _script = std::move(script); }

    /// Holds the game behind this object until it is gone or cleared (null clears).
    void SetModal(GameObject* root);
    /// The modal object, or null.
    GameObject* Modal() const;

    template <class T> T* GetSystem() const {
        for (auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const { return _systems; }

private:
    void RunFixedUpdates();
    Ref<GameObject> _modal;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unique_ptr<InputScript> _script;
    double _fixedAccumulator = 0;
    int _loadListener = 0;
};

}  // namespace sf
