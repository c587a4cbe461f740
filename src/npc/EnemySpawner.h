#pragma once
// EnemySpawner: keeps the arena populated. At scene start every spawn point is given a team and
// a variant kind; from then on an NPC appears at a point lying in a distance band around the
// player — one per frame while fewer than 10 NPCs are registered, one per 1–2 s timer while
// fewer than 30 are. Blue and red armed stickmen are capped at 4 per team; every other spawn
// uses the point's variant-kind template ("Game/Enemy" + the kind's name).

#include "core/GameEnums.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <vector>

class EnemySpawner : public sf::Component {
    SF_COMPONENT(EnemySpawner)
public:
    static constexpr int SPAWN_BELOW_COUNT = 10;   // below this many, one NPC per frame
    static constexpr int MAX_COUNT = 30;           // at this many, none
    static constexpr int TEAM_STICKMEN_LIMIT = 4;  // armed stickmen per team
    static constexpr int POINT_TRIES = 15;
    /// Seconds of scene clock during which only variant-kind templates are spawned.
    static constexpr float KIND_ONLY_SECONDS = 3.f;
    /// The distance measured when there is nobody to measure from.
    static constexpr float NO_REFERENCE_DISTANCE = 100.f;

    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void Update() override;

    void StartSpawn();
    void LateInit();
    void SpawnOnStart();
    void CleanList();
    void SpawnEnemy();

    /// Seconds until the next timed spawn.
    float _timer = 0.f;
    std::vector<sf::Ref<sf::GameObject>> _positions;
    /// Kept for content; the distance reference comes from the game model.
    sf::Ref<sf::Camera> _camera;
    /// The last point accepted by the point search.
    sf::Ref<sf::GameObject> _pointToSpawn;
    int _spawnTries = 0;
    float _minDistStart = 10.f, _maxDistStart = 80.f;
    float _minDistNormal = 80.f, _maxDistNormal = 160.f;
    float _minDistCurrent = 0.f, _maxDistCurrent = 0.f;
    std::vector<int> _teamPositions;
    std::vector<DinosaurTypes> _pointDinosaurTypes;
    float _lastDist = 0.f;
    int _pointIndex = 0;

private:
    void NextTimer();
    void GeneratePoint();
    /// Distance from a point to the player, the zombie player or the active camera, in that
    /// order of preference; NO_REFERENCE_DISTANCE when none is there.
    static float ReferenceDistance(const glm::vec3& point);
    sf::GameObject* CreateAtPoint(const glm::vec3& position);
};
