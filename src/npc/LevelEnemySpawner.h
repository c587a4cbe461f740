#pragma once
// LevelEnemySpawner: a level's NPC source. It creates "Game/Enemy" at its own position in its
// first frame and then every 10 to 19 seconds; more kills by the player shorten the wait, but
// never below 10 seconds. A level may name other templates to spawn instead (zombies from a
// crypt, a mixed wave): each spawn then takes one of them at random. A level may also give it a
// number to send in all, after which it falls silent: a wave that ends, so the field can be
// cleared.

#include "platform/reflect/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

#include <algorithm>
#include <vector>

class LevelEnemySpawner : public sf::Component {
    SF_COMPONENT(LevelEnemySpawner)
public:
    static constexpr float MIN_TIMER = 10.f;
    /// The wait used once the kills would take it below MIN_TIMER.
    static constexpr float SHORT_TIMER = 11.f;

    void Reflect(sf::Reflector& r) override;
    void Update() override;
    /// How many NPCs it has still to send: 0 once a limited wave is all sent, and for a spawner
    /// without end, whose stream is no wave to clear.
    int ToCome() const { return _spawnLimit > 0 ? std::max(0, _spawnLimit - _spawned) : 0; }

    /// Seconds until the next spawn.
    float _timer = 0.f;
    /// Kept for content; not used.
    sf::Ref<sf::Camera> _camera;
    int _spawnTries = 0;
    /// Templates to spawn from, one drawn per spawn; empty: "Game/Enemy".
    std::vector<sf::TemplateRef> _templates;
    /// How many NPCs it sends in all; 0: no end.
    int _spawnLimit = 0;
    /// How many it has sent.
    int _spawned = 0;

private:
    void Spawn();
};
