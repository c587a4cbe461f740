#pragma once
// GameTextsEffects: the kill texts. A kill with nothing on screen shows "good kill" at once;
// kills that follow each other within a few seconds build a streak that is played out one text
// after the other (double, triple, mega kill), each waiting for the previous one to go.

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class GameTextsEffects : public sf::Component {
    SF_COMPONENT(GameTextsEffects)
public:
    /// A kill this many seconds after the previous one no longer extends the streak.
    static constexpr float STREAK_WINDOW = 3.f;

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnKillEvent();

    int KillStreak() const { return _killStreak; }
    int ActiveText() const { return _activeText; }
    sf::GameObject* ActiveEffect() const { return _activeEffect.Get(); }

private:
    bool TextShowing() const { return static_cast<bool>(_activeEffect); }
    void ShowNextText();

    /// Seconds since the last kill.
    float _timerLastKill = 0.f;
    /// Further texts still owed to the current streak.
    int _killStreak = 0;
    sf::Ref<sf::GameObject> _activeEffect;
    /// Step the next text shows: 0 good, 1 double, 2 and 3 triple, 4 mega kill.
    int _activeText = 0;
};
