/*
 * Drives a two-state cycle through a stored callable that Update runs every frame. Start fills the
 * spawner, a touched pickup calls StartEmpty, and ActionEmpty counts down to the next Fill, which
 * should call EnterFilled to end the countdown.
 */
#include "world/PickupSpawner.h"

#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

void PickupSpawner::Reflect(sf::Reflector& r) {
    r.Method("StartEmpty", &PickupSpawner::StartEmpty);
    r.Method("ActionEmpty", &PickupSpawner::ActionEmpty);
}

void PickupSpawner::Start() { Fill(); }

void PickupSpawner::Update() {
    if (_action) _action();
}

void PickupSpawner::EnterFilled(std::function<void()> action) {
    _empty = false;
    _action = std::move(action);
}

// Another touch while already empty draws a new countdown and starts it over.
void PickupSpawner::StartEmpty() {
    _timer = float(sf::Random::Range(MIN_EMPTY_SECONDS, MAX_EMPTY_SECONDS));
    _empty = true;
    _action = [this] { ActionEmpty(); };
}

void PickupSpawner::ActionEmpty() {
    _timer -= sf::Time::DeltaTime();
    // A refused refill leaves the timer below zero, so MayRefill is asked again every frame until
    // it agrees.
    if (_timer < 0.f && MayRefill()) Fill();
}
