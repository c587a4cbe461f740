/*
 * Turns kill events into a queue of texts shown one at a time. OnKillEvent either starts a text or
 * adds to the streak, and Update plays the next step once the previous effect object is gone. Both
 * share the streak counter and the step index, which ShowNextText clears together when the queue
 * is played out.
 */
#include "ui/GameTextsEffects.h"

#include "core/GameModel.h"
#include "platform/input/Input.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Time.h"
#include "world/GameFactory.h"

SF_REGISTER_COMPONENT(GameTextsEffects);

void GameTextsEffects::Reflect(sf::Reflector& r) { r.Method("OnKillEvent", &GameTextsEffects::OnKillEvent); }

void GameTextsEffects::OnEnable() { GameModel::OnKillEnemy.Add(this, &GameTextsEffects::OnKillEvent); }

void GameTextsEffects::OnDisable() { GameModel::OnKillEnemy.Remove(this, &GameTextsEffects::OnKillEvent); }

void GameTextsEffects::OnKillEvent() {
    if (!TextShowing() && _killStreak == 0) {
        _activeText = 0;
        ShowNextText();
    } else if (_timerLastKill < STREAK_WINDOW) {
        ++_killStreak;
    }
    // Restarted even by a kill that added nothing, so the window runs from the latest kill.
    _timerLastKill = 0.f;
}

void GameTextsEffects::Update() {
    _timerLastKill += sf::Time::DeltaTime();
    // A development key for trying the texts without an enemy.
    if (sf::Input::GetKeyDown("K")) OnKillEvent();
    if (_killStreak > 0 && !TextShowing()) ShowNextText();
}

void GameTextsEffects::ShowNextText() {
    const glm::vec3 at = transform().Position();
    sf::GameObject* effect = nullptr;
    bool created = true;
    switch (_activeText) {
        case 0: effect = GameFactory::CreateTextGoodKill(at); break;
        case 1: effect = GameFactory::CreateTextDoubleKill(at); break;
        case 2:
        case 3: effect = GameFactory::CreateTextTripleKill(at); break;
        case 4: effect = GameFactory::CreateTextMegaKill(at); break;
        default: created = false; break;
    }
    if (created) _activeEffect.Reset(effect);

    // With a streak of 2, successive calls show steps 0, 1 and 2, then clear both counters. Steps
    // above 4 create nothing and pass one per frame.
    if (_activeText < _killStreak) {
        ++_activeText;
    } else {
        _killStreak = 0;
        _activeText = 0;
    }
}
