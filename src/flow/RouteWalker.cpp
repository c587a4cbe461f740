#include "flow/RouteWalker.h"

#include "core/GameModel.h"
#include "core/WeaponsModel.h"
#include "flow/PickupNames.h"
#include "npc/EnemyBase.h"
#include "npc/LavaBall.h"
#include "world/GameFinishTrigger.h"
#include "world/HealthPickup.h"
#include "world/SceneButton.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

const uint32_t RouteWalker::WORLD_MASK = sf::Physics::DefaultRaycastLayers & ~(1u << 8) & ~(1u << 9);

namespace {

constexpr float HURT = 0.5f;            // health below which a level's health packs come first
constexpr float CORNER_REACHED = 1.2f;  // metres; a route corner this close is passed
constexpr int BACK_OFF_FRAMES = 24;     // a stuck walk backs off for this long before it plans again
constexpr float BODY_HALF_WIDTH = 0.3f; // metres either side of the centre line a walk needs clear
constexpr float GUN_DETOUR = 40.f;      // metres of route a pistol-armed bot walks for a better gun
// metres; an NPC this close is no goal to walk to: one that no shot reaches there (a spider
// under the line of fire, one pressed against a gate) would hold the walk on its spot for good
constexpr float ARRIVED = 5.f;
constexpr float OFF_MESH = 0.3f;        // metres between the feet and the mesh that put them off it

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The walking length of a route, and whether it reaches its goal; max() when there is no route.
float RouteLength(const sf::NavSystem& nav, const glm::vec3& from, const glm::vec3& to, bool& complete) {
    std::vector<glm::vec3> corners;
    if (!nav.FindPath(from, to, corners, complete)) {
        complete = false;
        return std::numeric_limits<float>::max();
    }
    float length = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    return length;
}

// Of the candidate points, the one the shortest complete route leads to (reachable only), or the
// nearest as the crow flies when none is reachable and `anyIfNone` holds.
std::optional<glm::vec3> NearestByRoute(const sf::NavSystem& nav, const glm::vec3& from,
                                        const std::vector<glm::vec3>& points, bool anyIfNone, float* routeLength = nullptr) {
    std::optional<glm::vec3> best, nearest;
    float bestLength = std::numeric_limits<float>::max(), nearestDistance = bestLength;
    for (const glm::vec3& p : points) {
        bool complete = false;
        float length = RouteLength(nav, from, p, complete);
        if (complete && length < bestLength) {
            best = p;
            bestLength = length;
        }
        float d = glm::length(p - from);
        if (d < nearestDistance) {
            nearest = p;
            nearestDistance = d;
        }
    }
    if (routeLength) *routeLength = bestLength;
    return best ? best : (anyIfNone ? nearest : std::nullopt);
}

// The point `ahead` metres along the route from parameter `along` of segment `segment`; `atEnd`
// when that runs past the route's last corner.
glm::vec3 PointAlong(const std::vector<glm::vec3>& route, size_t segment, float along, float ahead, bool& atEnd) {
    glm::vec3 at = glm::mix(route[segment], route[segment + 1], along);
    for (size_t i = segment; i + 1 < route.size(); ++i) {
        const float left = HorizontalDistance(at, route[i + 1]);
        if (ahead <= left) return left > 1e-4f ? at + (route[i + 1] - at) * (ahead / left) : at;
        ahead -= left;
        at = route[i + 1];
    }
    atEnd = true;
    return route.back();
}

// Where to head along a route: a point a little ahead of the nearest point of the route, drawn
// in while the body's way to it is not clear or the mesh does not hold a straight line to it
// (the edge of a lava pool, the side of a stair). The mesh keeps a body's width off obstacles
// and damage zones, so bends are rounded only where there is room, and hugged where there is
// not; and the nearest point never lies behind, so a corner passed is never turned back to.
glm::vec3 PursuitPoint(const sf::NavSystem& nav, const std::vector<glm::vec3>& route, const glm::vec3& position,
                       bool& atEnd) {
    if (route.size() < 2) {
        atEnd = true;
        return route.back();
    }
    size_t segment = 0;
    float along = 0.f, best = std::numeric_limits<float>::max();
    const glm::vec2 p(position.x, position.z);
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const glm::vec2 a(route[i].x, route[i].z), b(route[i + 1].x, route[i + 1].z);
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float u = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 1.f;
        // Ties go to the later segment: at a corner the way on is the one ahead.
        const float d = glm::length(a + ab * u - p);
        if (d <= best + 1e-3f) {
            best = std::min(best, d);
            segment = i;
            along = u;
        }
    }
    glm::vec3 aim(0.f);
    for (float ahead : {1.6f, 0.8f, 0.3f}) {
        atEnd = false;
        aim = PointAlong(route, segment, along, ahead, atEnd);
        if (RouteWalker::ClearWalk(position, aim) && nav.Raycast(position, aim)) break;
    }
    // The end counts as reached only from close by.
    atEnd = atEnd && HorizontalDistance(route.back(), position) <= CORNER_REACHED;
    return aim;
}

sf::NavSystem* Mesh() {
    sf::NavSystem* nav = sf::NavSystem::Instance();
    return nav && nav->Mesh() ? nav : nullptr;
}

}  // namespace

const char* RouteWalker::GoalKindName(GoalKind kind) {
    switch (kind) {
        case GoalKind::Health: return "health";
        case GoalKind::Weapon: return "weapon";
        case GoalKind::Finish: return "finish";
        case GoalKind::Button: return "button";
        default: return "npc";
    }
}

const char* RouteWalker::StepName(Step step) {
    switch (step) {
        case Step::BackOff: return "back";
        case Step::Dodge: return "dodge";
        case Step::OutOfHarm: return "harm";
        default: return "route";
    }
}

bool RouteWalker::ClearWalk(const glm::vec3& from, const glm::vec3& to) {
    // Rays half a metre over the line between them (so that they follow stairs and ramps), down
    // the middle and along both shoulders; characters move out of the way, and corpses are
    // walked through.
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    const glm::vec2 flat(d.x, d.z);
    if (length < 1e-3f || glm::length(flat) < 1e-3f) return true;
    const glm::vec2 across = glm::normalize(flat);
    const glm::vec3 side(across.y, 0.f, -across.x);
    for (float offset : {0.f, BODY_HALF_WIDTH, -BODY_HALF_WIDTH}) {
        sf::RaycastHit hit;
        if (sf::Physics::Raycast(from + side * offset + glm::vec3(0.f, 0.5f, 0.f), d / length, length, hit, WORLD_MASK)) return false;
    }
    return true;
}

float RouteWalker::YawTo(const sf::Transform& t, const glm::vec3& direction) {
    glm::vec3 f = t.Forward();
    float a = std::atan2(direction.x, direction.z) - std::atan2(f.x, f.z);
    while (a > glm::pi<float>()) a -= 2.f * glm::pi<float>();
    while (a < -glm::pi<float>()) a += 2.f * glm::pi<float>();
    return glm::degrees(a);
}

float RouteWalker::SteerToward(const sf::Transform& t, const glm::vec3& point, float& yawError) {
    glm::vec3 d = point - t.Position();
    d.y = 0;
    yawError = glm::length(d) > 1e-3f ? YawTo(t, d) : 0.f;
    // Full deflection turns 120 degrees a second; ease off close to the line to avoid swinging.
    return std::clamp(yawError / 20.f, -1.f, 1.f);
}

bool RouteWalker::SafeToStep(const sf::GameObject& player, float way) {
    const sf::NavSystem* nav = Mesh();
    if (!nav) return false;
    const glm::vec3 position = player.transform().Position();
    const glm::vec3 step = position + player.transform().Forward() * (1.5f * way);
    // The nearest point of the mesh may lie well beside the one asked about (over a pool's rim,
    // say): the ground stepped onto counts only when the mesh is right there.
    glm::vec3 onMesh;
    return nav->SamplePosition(step, glm::vec3(0.3f, 0.6f, 0.3f), onMesh) && std::abs(onMesh.y - position.y) < 0.4f &&
           HorizontalDistance(onMesh, step) < OFF_MESH && ClearWalk(position, step);
}

bool RouteWalker::Reachable(const glm::vec3& from, const glm::vec3& to) {
    const sf::NavSystem* nav = Mesh();
    if (!nav) return false;
    bool complete = false;
    RouteLength(*nav, from, to, complete);
    return complete;
}

bool RouteWalker::KeepsRounds() {
    if (GameModel::PlayerTeam == 0) return false;
    const WeaponCategory category = WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon);
    return category == WeaponCategory::Rifle || category == WeaponCategory::MachineGun;
}

bool RouteWalker::WantsGun() const {
    switch (WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon)) {
        case WeaponCategory::None:
        case WeaponCategory::Pistol: return true;
        // The last rounds of a magazine go fast (a second's burst is sixty of them).
        default: return _ammoWise && WeaponsModel::AmmoFraction(GameModel::ActiveWeapon, GameModel::Ammo) < LOW_AMMO;
    }
}

float RouteWalker::LoadToBeat() const {
    return KeepsRounds() ? 2.f * PickupNames::Load(GameModel::ActiveWeapon, GameModel::Ammo) : 0.f;
}

float RouteWalker::GunDetour(float pistolDetour) const { return KeepsRounds() ? LOW_AMMO_DETOUR : pistolDetour; }

bool RouteWalker::BetterGunNearby(const glm::vec3& position) {
    if (GameModel::ActiveWeapon == WeaponTypes::None || !WantsGun()) return false;
    // A few searches, so asked again only twice a second.
    if (--_gunFrames > 0) return _gunNearby;
    _gunFrames = REPLAN_FRAMES;
    _gunNearby = false;
    sf::NavSystem* nav = Mesh();
    if (!nav) return false;
    const float detour = GunDetour(GUN_DETOUR);
    for (const glm::vec3& p : SafePickups(PickupNames::WeaponPoints(LoadToBeat()))) {
        if (glm::length(p - position) > detour) continue;
        bool complete = false;
        if (RouteLength(*nav, position, p, complete) < detour && complete) return _gunNearby = true;
    }
    return false;
}

std::vector<glm::vec3> RouteWalker::SafePickups(std::vector<glm::vec3> points) const {
    if (_underFire) points.erase(std::remove_if(points.begin(), points.end(), _underFire), points.end());
    return points;
}

std::optional<RouteWalker::Stride> RouteWalker::DodgeLava(const sf::GameObject& player) {
    // A ball bursts into a blast of 2.5 m a fixed time after it is thrown: one about to burst
    // close by is walked away from. Balls left to gather round the feet hem the body in, so a
    // few of them rolled up close are walked away from whatever their age.
    constexpr float CLOSE = 2.f, DANGER = 4.f, BURST_SOON = 3.f, STEP = 5.f;
    constexpr size_t HEMMED = 3;
    const glm::vec3 position = player.transform().Position();
    std::vector<glm::vec3> balls, close;
    for (const LavaBall* ball : sf::FindObjectsOfType<LavaBall>()) {
        const float distance = HorizontalDistance(ball->transform().Position(), position);
        if (distance < DANGER && ball->_timerMax - ball->Timer() < BURST_SOON) balls.push_back(ball->transform().Position());
        else if (distance < CLOSE) close.push_back(ball->transform().Position());
    }
    if (balls.size() + close.size() >= HEMMED) balls.insert(balls.end(), close.begin(), close.end());
    if (balls.empty()) return std::nullopt;
    sf::NavSystem* nav = Mesh();
    if (!nav) return std::nullopt;
    // Of sixteen ways out, the walkable one (no lava, no ledge across it, nothing solid in the
    // way) that ends farthest from every threatening ball. Pressed against cover the feet may
    // stand just off the mesh, so the ways are tried from the nearest point of it.
    glm::vec3 from = position;
    if (!nav->SamplePosition(position, glm::vec3(1.f, 2.f, 1.f), from)) return std::nullopt;
    std::optional<glm::vec3> best;
    float bestClearance = 0.f;
    for (int i = 0; i < 16; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 16.f;
        const glm::vec3 to = from + glm::vec3(std::sin(a), 0.f, std::cos(a)) * STEP;
        if (!nav->Raycast(from, to) || !ClearWalk(position, to)) continue;
        float clearance = std::numeric_limits<float>::max();
        for (const glm::vec3& b : balls) clearance = std::min(clearance, HorizontalDistance(b, to));
        if (clearance > bestClearance) bestClearance = clearance, best = to;
    }
    if (!best) return std::nullopt;
    _step = Step::Dodge;
    return StepTo(player, *best, false);
}

RouteWalker::Stride RouteWalker::StepTo(const sf::GameObject& player, const glm::vec3& point, bool hurry) {
    // A way out behind is walked backwards: turning about first would carry the body on toward
    // the danger, and the swing of the turn off a narrow path. In a hurry the legs move while the
    // body turns, a way out square to the side walked along as it comes round.
    const sf::Transform& t = player.transform();
    const glm::vec3 position = t.Position();
    float yawError = 0.f;
    SteerToward(t, point, yawError);
    const bool backwards = std::abs(yawError) > 90.f;
    Stride stride;
    stride.turn = backwards ? SteerToward(t, 2.f * position - point, yawError) : SteerToward(t, point, yawError);
    stride.walk = std::abs(yawError) < (hurry ? 90.f : 60.f) ? (backwards ? -1.f : 1.f) : 0.f;
    return stride;
}

std::optional<RouteWalker::Stride> RouteWalker::OutOfHarm(const sf::GameObject& player) {
    // Damage zones are holes in the navmesh, so feet that are burning and stand off the mesh
    // stand in lava (a fight's step back, or a wide bend at its edge, carried them there): the
    // nearest walkable ground comes before anything else, as a person jumps out of a fire.
    const sf::NavSystem* nav = Mesh();
    if (!nav) return std::nullopt;
    const glm::vec3 position = player.transform().Position();
    glm::vec3 onMesh;
    // The mesh keeps half a metre off a pool's edge, and the body is 0.35 m wide: feet that far
    // off the mesh are at the rim or in it.
    if (!nav->SamplePosition(position, glm::vec3(3.f, 1.5f, 3.f), onMesh) || HorizontalDistance(onMesh, position) < OFF_MESH)
        return std::nullopt;
    // Aimed a little past the edge, so that the body ends on the mesh and not on its rim.
    const glm::vec3 out = onMesh - position;
    const float length = glm::length(glm::vec2(out.x, out.z));
    const glm::vec3 aim = length > 1e-3f ? onMesh + glm::vec3(out.x, 0.f, out.z) / length * 0.5f : onMesh;
    _step = Step::OutOfHarm;
    return StepTo(player, aim, true);
}

std::optional<RouteWalker::Stride> RouteWalker::WalkLevel(const sf::GameObject& player) {
    sf::NavSystem* nav = Mesh();
    if (!nav) return std::nullopt;
    // Goals move slowly; they are chosen twice a second, each choice costing a few searches.
    if (--_goalFrames > 0 && _hasGoal) return Follow(player, _goal);
    _goalFrames = REPLAN_FRAMES;
    _hasGoal = false;
    const glm::vec3 position = player.transform().Position();
    auto pointsOf = [](const auto& components) {
        std::vector<glm::vec3> points;
        for (auto* c : components) points.push_back(c->transform().Position());
        return points;
    };

    // A finish that can be reached ends the level at once: a health pack or a better gun farther
    // than it is not worth the walk (nor the fire on the way), unless there is no gun at all.
    float toFinish = std::numeric_limits<float>::max();
    const auto finish = NearestByRoute(*nav, position, pointsOf(sf::FindObjectsOfType<GameFinishTrigger>()), false, &toFinish);
    std::optional<glm::vec3> goal;
    GoalKind kind = GoalKind::Health;
    float toGoal = 0.f;
    if (GameModel::Health() < HURT) {
        goal = NearestByRoute(*nav, position, SafePickups(pointsOf(sf::FindObjectsOfType<HealthPickup>())), false, &toGoal);
        if (goal && finish && toFinish < toGoal) goal = finish, kind = GoalKind::Finish;
    }
    if (!goal && WantsGun()) {
        goal = NearestByRoute(*nav, position, SafePickups(PickupNames::WeaponPoints(LoadToBeat())), false, &toGoal);
        kind = GoalKind::Weapon;
        // A gun that still fires is not walked far from the fight for a fresh one.
        if (goal && toGoal > GunDetour(std::numeric_limits<float>::max())) goal.reset();
        if (goal && finish && toFinish < toGoal && GameModel::ActiveWeapon != WeaponTypes::None) goal = finish, kind = GoalKind::Finish;
    }
    if (!goal) {
        std::vector<glm::vec3> enemies;
        for (const auto& entry : GameModel::EnemiesList)
            if (auto* enemy = GameModel::As<EnemyBase>(entry); enemy && enemy->Team != GameModel::PlayerTeam &&
                                                               HorizontalDistance(enemy->transform().Position(), position) > ARRIVED)
                enemies.push_back(enemy->transform().Position());
        float toEnemy = 0.f;
        goal = NearestByRoute(*nav, position, enemies, true, &toEnemy);
        kind = GoalKind::Npc;
        // A finish nearer than every NPC that can be reached ends the level sooner than hunting
        // them down, and a level spawner would never let that hunt end.
        if (finish && toFinish < toEnemy) goal = finish, kind = GoalKind::Finish;
    }
    if (!goal) goal = NearestByRoute(*nav, position, pointsOf(sf::FindObjectsOfType<GameFinishTrigger>()), true), kind = GoalKind::Finish;
    if (!goal) return std::nullopt;

    // Out of reach: a floor button that can be reached may open the way; with none left, a finish
    // that can be reached ends the level without the NPCs that cannot (riflemen up on a wall).
    bool reachable = false;
    RouteLength(*nav, position, *goal, reachable);
    if (!reachable) {
        if (auto button = NearestByRoute(*nav, position, pointsOf(sf::FindObjectsOfType<SceneButton>()), false))
            goal = button, kind = GoalKind::Button;
        else if (auto finish = NearestByRoute(*nav, position, pointsOf(sf::FindObjectsOfType<GameFinishTrigger>()), false))
            goal = finish, kind = GoalKind::Finish;
    }

    _goal = *goal;
    _goalKind = kind;
    _hasGoal = true;
    return Follow(player, _goal);
}

RouteWalker::Stride RouteWalker::Follow(const sf::GameObject& player, const glm::vec3& goal) {
    const glm::vec3 position = player.transform().Position();
    if (--_routeFrames <= 0 || glm::length(goal - _routeGoal) > 2.f) {
        _routeFrames = REPLAN_FRAMES;
        _routeGoal = goal;
        if (auto* planner = sf::NavSystem::Instance(); !planner || !planner->FindPath(position, goal, _route, _routeComplete)) {
            _route.clear();
            _routeComplete = false;
        }
    }
    // Backing away from something the route did not know of, turning a little as it goes.
    Stride stride;
    if (_backFrames > 0) {
        _step = Step::BackOff;
        --_backFrames;
        stride.turn = 0.5f * _progress.side;
        stride.walk = -1.f;
        return stride;
    }
    // A little way ahead along the route; past the end of a route that stops short, the goal itself.
    _step = Step::Route;
    bool atEnd = false;
    sf::NavSystem* nav = sf::NavSystem::Instance();
    glm::vec3 aim = _route.empty() || !nav ? goal : PursuitPoint(*nav, _route, position, atEnd);
    if (_route.empty() || (atEnd && !_routeComplete)) aim = goal;

    float yawError = 0.f;
    stride.turn = SteerToward(player.transform(), aim, yawError);
    // Turn on the spot for sharp bends: the walk would otherwise swing wide of the route.
    const float absYaw = std::abs(yawError);
    stride.walk = absYaw < 20.f ? 1.f : (absYaw < 45.f ? 0.5f : 0.f);
    if (absYaw > 150.f) {
        stride.turnAbout = true;
        stride.turn = 0.f;
    }
    if (++_progress.frames >= 90) {
        // Pressed against something the route did not know of (a kerb and a wreck close together,
        // say): back off at an angle, to the other side each time, and plan again.
        if (glm::length(position - _progress.lastPosition) < 1.f) {
            _backFrames = BACK_OFF_FRAMES;
            _progress.side = -_progress.side;
            _routeFrames = 0;
        }
        _progress.lastPosition = position;
        _progress.frames = 0;
    }
    return stride;
}
