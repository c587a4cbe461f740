#pragma once
// PickupSpawner: what the food, weapon and health spawners share — a two-state machine whose
// current state is the routine in `_action`. Filled, it waits for its pickup to be touched;
// the pickup then calls StartEmpty, which draws a countdown of 10 to 49 whole seconds, and
// when it has run out (and the spawner allows it) the spawner fills itself again.

#include "platform/scene/Component.h"

#include <functional>

class PickupSpawner : public sf::Component {
public:
    static constexpr int MIN_EMPTY_SECONDS = 10;
    static constexpr int MAX_EMPTY_SECONDS = 49;

    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void Update() override;

    void StartEmpty();
    void ActionEmpty();
    bool IsEmpty() const { return _empty; }

    /// The current state's routine, run every frame.
    std::function<void()> _action;
    /// Seconds left of the empty state.
    float _timer = 0.f;

protected:
    /// Enters the filled state.
    virtual void Fill() = 0;
    /// Whether an empty spawner whose countdown has run out may fill itself now.
    virtual bool MayRefill() const { return true; }
    /// The filled state's routine; entering it marks the spawner filled.
    void EnterFilled(std::function<void()> action);

private:
    bool _empty = false;
};
