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
}

void LevelEnemySpawner::Update() {
    _timer -= sf::Time::DeltaTime();
    if (_timer < 0.f) Spawn();
}

void LevelEnemySpawner::Spawn() {
    float wait = float(sf::Random::Range(10, 19) - GameModel::Kills);
    _timer = wait < MIN_TIMER ? SHORT_TIMER : wait;
    _spawnTries = 0;
    GameFactory::CreateEnemy(transform().Position());
}
