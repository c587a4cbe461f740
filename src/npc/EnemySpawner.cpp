/*
 * Gives each spawn point a team and a variant kind shortly after scene start, then creates NPCs as
 * the population falls. Start leads to LateInit through a delayed call, and LateInit leads to
 * StartSpawn except in the arena scene. Update watches the size of GameModel::EnemiesList and
 * calls SpawnEnemy, which resets the timer, searches for a point and creates the NPC. The three
 * per-point lists share one index, _pointIndex.
 */
#include "npc/EnemySpawner.h"

#include "core/GameModel.h"
#include "core/MissionObjectivesRegistry.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "world/GameFactory.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <sstream>

SF_REGISTER_COMPONENT(EnemySpawner);

namespace {
const char* const ARENA_SCENE = "Survival";
// Points whose kind follows a kill-kinds mission whatever the draw, so such a mission always
// finds its kind in the arena.
bool IsMissionKindPoint(size_t i) { return i == 3 || i == 6 || i == 10 || i == 20; }
}  // namespace

void EnemySpawner::Reflect(sf::Reflector& r) {
    r.Field("_timer", _timer);
    r.Field("_positions", _positions);
    r.Field("_camera", _camera);
    r.Field("_minDistStart", _minDistStart);
    r.Field("_maxDistStart", _maxDistStart);
    r.Field("_minDistNormal", _minDistNormal);
    r.Field("_maxDistNormal", _maxDistNormal);
    r.Method("StartSpawn", &EnemySpawner::StartSpawn);
    r.Method("LateInit", &EnemySpawner::LateInit);
    r.Method("SpawnOnStart", &EnemySpawner::SpawnOnStart);
    r.Method("CleanList", &EnemySpawner::CleanList);
}

void EnemySpawner::Start() { Invoke("LateInit", 0.05f); }

// Until this has run, the per-point lists are empty and SpawnEnemy turns back before creating
// anything, though Update may already call it.
void EnemySpawner::LateInit() {
    GameModel::TeamCounts.assign(10, 0);
    MissionObjectivesRegistry::Init();

    const size_t n = _positions.size();
    _teamPositions.assign(n, 0);
    _pointDinosaurTypes.assign(n, DinosaurTypes::None);
    const Mission& mission = GameModel::MissionObjectives;
    const bool killKindsMission = !mission.empty() && mission[0].ObjectiveType == ObjectiveTypes::KillDinosaurs;
    for (size_t i = 0; i < n; ++i) {
        _teamPositions[i] = sf::Random::Range(0, 2);
        _pointDinosaurTypes[i] = DinosaurTypes(sf::Random::Range(0, DinosaurTypesCount - 1));
        if (killKindsMission && (sf::Random::Value() > 0.5f || IsMissionKindPoint(i)))
            _pointDinosaurTypes[i] = mission[0].DinosaurType;
    }
    // A few fixed teams, so that every team has points whatever the draws.
    for (auto [point, team] : {std::pair{0, 0}, {1, 1}, {6, 1}, {10, 2}, {14, 2}})
        if (size_t(point) < n) _teamPositions[point] = team;

    // In the arena the distance band stays 0 to 0, which no point can satisfy, unless StartSpawn
    // is called from elsewhere.
    if (sf::SceneManager::ActiveSceneName() != ARENA_SCENE) StartSpawn();
}

void EnemySpawner::StartSpawn() {
    _minDistCurrent = _minDistStart;
    _maxDistCurrent = _maxDistStart;
    Invoke("SpawnOnStart", 0.01f + 0.01f * sf::Random::Value());
    Invoke("CleanList", 1.f + sf::Random::Value());
}

void EnemySpawner::SpawnOnStart() {
    const bool easyBeginner = GameModel::IsEasyMode() && GameModel::ZombiesKilled() <= 13;
    if (!easyBeginner)
        for (int i = 0; i < 5; ++i) SpawnEnemy();
    // The band changes only after the burst, so with the default fields the burst searches 10 to
    // 80 m away and later spawns 80 to 160 m. A skipped burst still switches it.
    _minDistCurrent = _minDistNormal;
    _maxDistCurrent = _maxDistNormal;
}

void EnemySpawner::CleanList() { GameModel::CleanEnemiesList(); }

void EnemySpawner::Update() {
    _timer -= sf::Time::DeltaTime();
    const size_t registered = GameModel::EnemiesList.size();
    // Below 10 the timer is not consulted; from 10 to 29 it has to run out first. EnemyStickman
    // and EnemySpider join the list in their delayed Init, so the count trails a spawn slightly.
    if ((_timer < 0.f && registered < size_t(MAX_COUNT)) || registered < size_t(SPAWN_BELOW_COUNT)) SpawnEnemy();
}

// With no kills this gives 1 or 2 s; from the first kill on it is 1 s, as 2 - 1 = 1 and the floor
// covers the rest.
void EnemySpawner::NextTimer() { _timer = float(std::max(1, sf::Random::Range(1, 2) - GameModel::Kills)); }

float EnemySpawner::ReferenceDistance(const glm::vec3& point) {
    if (sf::Component* player = GameModel::Player.Get()) return glm::distance(point, player->transform().Position());
    if (sf::Component* zombie = GameModel::PlayerZombie.Get()) return glm::distance(point, zombie->transform().Position());
    if (sf::GameObject* camera = GameModel::ActiveCamera.Get()) return glm::distance(point, camera->transform().Position());
    // 100 lies inside the default normal band and outside the default start band, so without a
    // reference only the normal search can succeed.
    return NO_REFERENCE_DISTANCE;
}

void EnemySpawner::GeneratePoint() {
    if (_positions.empty()) return;
    while (true) {
        ++_spawnTries;
        _pointIndex = sf::Random::Range(0, int(_positions.size()) - 1);
        // A point removed from the scene is a failed try rather than a fault.
        if (sf::GameObject* point = _positions[size_t(_pointIndex)].Get()) {
            const float dist = ReferenceDistance(point->transform().Position());
            if (dist > _minDistCurrent && dist < _maxDistCurrent) {
                _pointToSpawn = point;
                _lastDist = dist;
                return;
            }
        }
        // SpawnEnemy zeroes the try count before each search; otherwise a search that used up its
        // tries would leave the next one a single draw.
        if (_spawnTries >= POINT_TRIES) {
            _timer = 1.f;
            return;
        }
    }
}

void EnemySpawner::SpawnEnemy() {
    NextTimer();
    _spawnTries = 0;
    GeneratePoint();
    if (_teamPositions.empty() || _pointDinosaurTypes.empty()) return;
    sf::GameObject* at = _pointToSpawn.Get();
    if (!at) return;
    if (sf::GameObject* enemy = CreateAtPoint(at->transform().Position())) {
        ++GameModel::EnemyIndex;
        std::ostringstream name;
        name << enemy->Name() << "Index " << GameModel::EnemyIndex << " lastDist = " << _lastDist;
        enemy->SetName(name.str());
    }
}

sf::GameObject* EnemySpawner::CreateAtPoint(const glm::vec3& position) {
    const size_t i = size_t(_pointIndex);
    // A team point falls back to its kind template when its team is full: with 3 stickmen counted,
    // 3 < 4 allows another; with 4 it does not.
    if (sf::Time::SceneTime() >= KIND_ONLY_SECONDS) {
        const int team = _teamPositions[i];
        const auto& counts = GameModel::TeamCounts;
        const auto below = [&](int t) { return size_t(t) < counts.size() && counts[size_t(t)] < TEAM_STICKMEN_LIMIT; };
        if ((team == 1 || team == 2) && below(team)) return GameFactory::CreateEnemy(position, team);
    }
    return GameFactory::CreateFromTemplate(GameFactory::ENEMY_STICKMAN_PATH + sf::EnumToString(_pointDinosaurTypes[i]),
                                           position);
}
