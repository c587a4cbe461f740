/*
 * Owns the engine systems and drives one frame at a time through Step. Factories registered
 * beforehand are called by the constructor, which first resets the shared world, clock, scheduler
 * and input, then sorts the systems by Order. Step runs its phases in a fixed sequence, calling
 * components through the world's lists and systems through their hooks. Systems are looked up by
 * numbered slots that cache the answer until a system is added or removed. The destructor undoes
 * this with the systems still alive while the world is reset.
 */
#include "platform/engine/Engine.h"

#include "platform/analytics/Analytics.h"
#include "platform/content/Resources.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <cassert>

namespace sf {
namespace {
Engine* g_engine = nullptr;

// Walks up the parents; the root counts as within itself.
bool Within(const GameObject* go, const GameObject* root) {
    for (; go; go = go->Parent())
        if (go == root) return true;
    return false;
}

std::vector<EngineSystem::Factory>& FactoryList() {
    // Built on first use, so factories can be registered from static initialisers in other files
    // whatever order those run in.
    static std::vector<EngineSystem::Factory> f;
    return f;
}

// Visits a list by index: components created meanwhile are appended and not started yet.
// With a modal object up, only the components in its subtree take part.
template <class F> void ForEachLive(std::vector<Component*>& list, const GameObject* modal, F&& call) {
    // The size is read again on each pass and no iterator is held, because a call may append to
    // the list and move its storage.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->Started() || !c->IsActiveAndEnabled()) continue;
        if (modal && !Within(c->gameObject(), modal)) continue;
        call(c);
    }
}
}  // namespace

bool EngineSystem::RegisterFactory(Factory f) {
    FactoryList().push_back(std::move(f));
    return true;
}
const std::vector<EngineSystem::Factory>& EngineSystem::Factories() { return FactoryList(); }

Engine* Engine::Instance() { return g_engine; }

Engine::Engine() {
    assert(!g_engine && "only one Engine at a time");
    g_engine = this;
    World::Get().Reset();
    Time::Reset();
    Scheduler::Reset();
    Input::Reset();
    Analytics::Reset();
    SceneManager::ClearPendingLoads();
    for (auto& f : FactoryList()) _systems.push_back(f());
    // Systems with equal Order keep the order in which their factories were registered.
    std::stable_sort(_systems.begin(), _systems.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
    _loadListener = SceneManager::AddLoadListener([this](Scene& s, LoadMode m) {
        for (auto& sys : _systems) sys->SceneLoaded(s, m);
        Trace::SceneLoaded(s.Name(), m == LoadMode::Additive);
    });
}

Engine::~Engine() {
    // Goes first because the listener holds this and walks _systems, which are about to be
    // destroyed.
    SceneManager::RemoveLoadListener(_loadListener);
    World::Get().Reset();
    Scheduler::Reset();
    _slots.clear();
    _systems.clear();
    g_engine = nullptr;
}

size_t Engine::NextSlot() {
    // Slot numbers are shared by the whole process and not reset with an engine, which is why
    // Resolve grows _slots when it meets a larger number.
    static size_t count = 0;
    return count++;
}

void* Engine::Resolve(size_t slot, void* (*cast)(EngineSystem*)) const {
    if (slot >= _slots.size()) _slots.resize(slot + 1);
    Slot& s = _slots[slot];
    s.system = nullptr;
    for (auto& sys : _systems)
        if ((s.system = cast(sys.get()))) break;
    // Marked known even when no system matched, so a null answer is recorded as well.
    s.known = true;
    return s.system;
}

EngineSystem* Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    // Inserts after systems of equal Order, matching the stable sort in the constructor.
    auto at = std::upper_bound(_systems.begin(), _systems.end(), raw->Order(),
                               [](int order, auto& s) { return order < s->Order(); });
    _systems.insert(at, std::move(system));
    // Cached lookups may now be out of date: a null answer could have a match, or an earlier
    // system could come first.
    _slots.clear();
    return raw;
}

// Hands ownership to the caller, or gives null if the system is not in this engine.
std::unique_ptr<EngineSystem> Engine::RemoveSystem(EngineSystem* system) {
    auto it = std::find_if(_systems.begin(), _systems.end(), [system](auto& s) { return s.get() == system; });
    if (it == _systems.end()) return nullptr;
    std::unique_ptr<EngineSystem> out = std::move(*it);
    _systems.erase(it);
    _slots.clear();
    return out;
}

void Engine::RunFixedUpdates() {
    auto& w = World::Get();
    ForEachLive(w.fixedUpdates, nullptr, [](Component* c) { c->FixedUpdate(); });
}

void Engine::SetModal(GameObject* root) { _modal.Reset(root); }
GameObject* Engine::Modal() const { return _modal.Get(); }

void Engine::Step(float dt) {
    auto& w = World::Get();
    // Taken once per frame, so a modal object set or cleared during this Step changes which
    // components run only from the next one.
    const GameObject* modal = _modal.Get();
    // 1. Input
    Time::BeginFrame(dt, modal != nullptr);
    // The script feeds its input before the input frame begins, so that this frame can see it.
    if (_script) _script->Feed(Time::UnscaledTime());
    Input::BeginFrame();
    // 2. Start
    w.RunStarts();
    // 3. Fixed steps on the scaled clock
    _fixedAccumulator += Time::DeltaTime();
    const double step = Time::FixedDeltaTime();
    // Runs as many whole steps as the gathered time covers and keeps the rest: 0.05 s at a 0.02 s
    // step gives two steps and leaves 0.01. The small tolerance lets a step run when rounding
    // leaves the sum just short of it.
    for (int steps = 0; _fixedAccumulator + 1e-9 >= step; ++steps) {
        if (steps == MaxFixedStepsPerFrame) {
            // Reached when yet another step is due after the maximum. The backlog is dropped, so
            // after a long frame the simulation falls behind the clock instead of burdening the
            // next frames with catching up.
            _fixedAccumulator = 0;
            break;
        }
        _fixedAccumulator -= step;
        Time::BeginFixedStep();
        RunFixedUpdates();
        for (auto& s : _systems) s->FixedStep(float(step));
        Time::EndFixedStep();
    }
    // 4. Update
    for (auto& s : _systems) s->BeforeUpdate();
    ForEachLive(w.updates, modal, [](Component* c) { c->Update(); });
    // 5. Delayed calls (the scaled clock stands still under a modal object: none fall due)
    Scheduler::RunDue(Time::ScaledTime());
    // 6. Navigation and animation
    for (auto& s : _systems) s->Advance(Time::DeltaTime());
    // 7. LateUpdate
    ForEachLive(w.lateUpdates, modal, [](Component* c) { c->LateUpdate(); });
    // 8. End of frame
    w.FlushDestroys(Time::ScaledTime());
    // Queued loads wait until the component lists have been visited and due destroys are done, so
    // they do not change the lists in the middle of a phase.
    SceneManager::ProcessPendingLoads();
    for (auto& s : _systems) s->EndFrame();
    Trace::Tick();
}

}  // namespace sf
