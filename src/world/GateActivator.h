#pragma once
// GateActivator: a gate that a floor button opens. The press plays the gate's "Open" state,
// which moves the gate leaf and its collider out of the way; once the leaf has come to rest the
// navmesh is rebuilt, so NPC routes (and the bot's) lead through the opened gate.

#include "platform/anim/Animator.h"
#include "world/SceneButtonActivator.h"

class GateActivator : public SceneButtonActivator {
    SF_COMPONENT(GateActivator)
public:
    static inline const std::string OPEN_STATE = "Open";

    void Reflect(sf::Reflector& r) override;
    void OnPress() override;
    void OnUpdate() override;

    bool IsOpening() const { return _opening; }
    /// The gate has opened and the navmesh knows.
    bool IsOpen() const { return _open; }

    sf::Ref<sf::Animator> _animator;

private:
    bool _opening = false;
    bool _open = false;
};
