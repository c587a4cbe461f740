#pragma once
// EngineSystem: an engine service that takes part in the frame (physics, navigation,
// animation, audio, rendering). Systems register a factory with SF_REGISTER_SYSTEM; every
// Engine creates one of each, in order of Order(), and calls them at their points of the frame.

#include <functional>
#include <memory>
#include <vector>

namespace sf {

class Scene;
enum class LoadMode;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Lower runs first at each point.
    virtual int Order() const { return 0; }
    /// Frame step 3, after every FixedUpdate of the step (physics step, trigger notifications).
    virtual void FixedStep(float dt) {}
    /// Just before frame step 4 (Update), after the fixed steps: this frame's input is applied
    /// and every component has started (user-interface pointer routing).
    virtual void BeforeUpdate() {}
    /// Frame step 6, after delayed calls (navigation agents, animations).
    virtual void Advance(float dt) {}
    /// After the end-of-frame destroys and loads.
    virtual void EndFrame() {}
    /// A scene finished loading (navmesh builds, render settings).
    virtual void SceneLoaded(Scene& scene, LoadMode mode) {}

    using Factory = std::function<std::unique_ptr<EngineSystem>()>;
    static bool RegisterFactory(Factory f);
    static const std::vector<Factory>& Factories();
};

}  // namespace sf

#define SF_REGISTER_SYSTEM(Class)                                        \
    [[maybe_unused]] static const bool sf_system_##Class =               \
        ::sf::EngineSystem::RegisterFactory([] { return std::unique_ptr<::sf::EngineSystem>(new Class()); })
