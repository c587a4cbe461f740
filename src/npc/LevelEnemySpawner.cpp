/*
 * Counts down to each spawn and creates one NPC at its own position, until an optional limit is
 * reached.
 */
#include "npc/LevelEnemySpawner.h"

#include "core/GameModel.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "world/GameFactory.h"

SF_REGISTER_COMPONENT(LevelEnemySpawner);

void LevelEnemySpawner::Reflect(sf::Reflector& r) {
    r.Field("_timer", _timer);
    r.Field("_camera", _camera);
    r.Field("_templates", _templates);
    r.Field("_spawnLimit", _spawnLimit, 0, 1000);
}

void LevelEnemySpawner::Update() {
    if (_spawnLimit > 0 && _spawned >= _spawnLimit) return;
    _timer -= sf::Time::DeltaTime();
    // The timer starts at 0, so the first frame with any elapsed time spawns.
    if (_timer < 0.f) Spawn();
}

void LevelEnemySpawner::Spawn() {
    float wait = float(sf::Random::Range(10, 19) - GameModel::Kills);
    // A draw of 15 with 3 kills waits 12 seconds; with 6 kills it gives 9, below the minimum, so
    // 11 is used.
    _timer = wait < MIN_TIMER ? SHORT_TIMER : wait;
    _spawnTries = 0;
    ++_spawned;
    if (_templates.empty()) {
        GameFactory::CreateEnemy(transform().Position());
        return;
    }
    // One template needs no draw, so a single-kind spawner leaves the random stream as the
    // default one does.
    const int pick = _templates.size() == 1 ? 0 : sf::Random::Range(0, int(_templates.size()) - 1);
    GameFactory::CreateFromTemplate(_templates[pick].path, transform().Position());
}
