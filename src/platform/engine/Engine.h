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

    /// The first system (in Order) that is a T, or null. Asked many times a frame (the audio
    /// of every shot, the animation of every spawn): each T has a slot of its own, and the walk
    /// of the systems for it happens once per Engine, or again after a system is added or removed.
    template <class T> T* GetSystem() const {
        const size_t slot = SlotOf<T>();
        if (slot < _slots.size() && _slots[slot].known) return static_cast<T*>(_slots[slot].system);
        return static_cast<T*>(Resolve(slot, [](EngineSystem* s) -> void* { return dynamic_cast<T*>(s); }));
    }
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const { return _systems; }

    /// Adds a system beside those every Engine makes, in its place by Order (after the
    /// systems of the same Order). Not from within a frame's step.
    EngineSystem* AddSystem(std::unique_ptr<EngineSystem> system);
    /// Takes a system out of the engine and hands it back (null when it is not one of its
    /// systems). Not from within a frame's step.
    std::unique_ptr<EngineSystem> RemoveSystem(EngineSystem* system);

private:
    struct Slot {
        bool known = false;
        void* system = nullptr;  // already the T* of the slot's type
    };
    template <class T> static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    static size_t NextSlot();
    /// Finds the slot's system with cast and remembers it.
    void* Resolve(size_t slot, void* (*cast)(EngineSystem*)) const;
    void RunFixedUpdates();
    mutable std::vector<Slot> _slots;
    Ref<GameObject> _modal;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unique_ptr<InputScript> _script;
    double _fixedAccumulator = 0;
    int _loadListener = 0;
};

}  // namespace sf
