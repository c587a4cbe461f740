#include "flow/Bot.h"

#include "core/GameModel.h"
#include "flow/GameControllerLevels.h"
#include "npc/EnemyBase.h"
#include "npc/LavaBall.h"
#include "player/HitTarget.h"
#include "player/StickmanController.h"
#include "world/GameFinishTrigger.h"
#include "world/HealthPickup.h"
#include "world/SceneButton.h"
#include "platform/ads/Ads.h"
#include "platform/console/ConsoleVariable.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Button.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <limits>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

SF_REGISTER_SYSTEM(Bot);

namespace {

constexpr float SIGHT_RANGE = 120.f;   // metres; past this a target is left alone
constexpr float EYE_HEIGHT = 1.4f;     // metres above the feet, where the eyes look from
constexpr float BODY_SIGHT_HEIGHTS[] = {EYE_HEIGHT, 1.9f, 0.7f}; // metres above an NPC's feet looked for
constexpr float AIM_TOLERANCE = 4.f;   // degrees off a near target at which firing starts
constexpr float AIM_HALF_WIDTH = 1.f;  // metres; a far target is fired at once the line passes this close
constexpr float CLOSE_IN = 40.f;      // metres; farther targets are walked toward
constexpr float BITE_CLOSE_IN = 3.f;   // metres; a zombie walks up this close to bite
constexpr float BITE_REACH = 4.5f;     // metres; a zombie bites from here, inside its reach of 5
constexpr float HUNGRY = 0.45f;        // food bar below which food comes first
constexpr float STARVING = 0.15f;      // food bar below which food comes before a fight
constexpr float WALL_LOOKAHEAD = 4.f;  // metres
constexpr float HURT = 0.5f;           // health below which a level's health packs come first
constexpr float CORNER_REACHED = 1.2f; // metres; a route corner this close is passed
constexpr int REPLAN_FRAMES = 30;      // a route is planned afresh twice a second
constexpr float KITE_RANGE = 18.f;     // metres; a level target this close is fought walking backwards...
constexpr float ABOVE = 1.5f;          // metres; an NPC this much higher stands on a wall or a ledge
constexpr int HURT_MEMORY = 60;        // ...for this many frames after the health bar last fell
constexpr int BACK_OFF_FRAMES = 24;    // a stuck walk backs off for this long before it plans again
constexpr float BODY_HALF_WIDTH = 0.3f; // metres either side of the centre line a walk needs clear
constexpr float GUN_DETOUR = 40.f;     // metres of route a pistol-armed bot walks for a better gun
constexpr float POINT_BLANK = 8.f;     // metres; a target this close is fought whatever the gun
// The world that blocks sight and steps: everything rays see except characters and ragdolls,
// which move and would hide a target behind another one.
const uint32_t WORLD_MASK = sf::Physics::DefaultRaycastLayers & ~(1u << 8) & ~(1u << 9);

const char* ModeName(Bot::Mode m) {
    switch (m) {
        case Bot::Mode::Fight: return "fight";
        case Bot::Mode::Forage: return "forage";
        case Bot::Mode::Wander: return "wander";
        case Bot::Mode::Route: return "route";
        default: return "idle";
    }
}

// A character's team as its own components show it (what can be shot on it, every NPC and the
// practice dummy, says its team), if any. A switched-off character (a practice target still
// asleep) shows none.
std::optional<int> TeamOf(const sf::GameObject& go) {
    // Which component types can be shot is asked of each type once: a cast of every component
    // of every NPC, every frame, adds up.
    static std::unordered_map<const sf::ComponentTypeInfo*, bool> canBeShot;
    for (auto& c : go.Components()) {
        if (!c->Enabled() || c->IsDestroyRequested()) continue;
        auto [known, added] = canBeShot.try_emplace(c->TypeInfo(), false);
        if (added) known->second = dynamic_cast<const HitTarget*>(c.get()) != nullptr;
        if (known->second) return dynamic_cast<const HitTarget*>(c.get())->HitTeam();
    }
    return std::nullopt;
}

// True when the current mission asks for kills of this NPC's kind.
bool WantedForMission(const sf::GameObject& go) {
    if (GameModel::MissionObjectives.empty()) return false;
    const MissionObjective& first = GameModel::MissionObjectives.front();
    if (first.ObjectiveType != ObjectiveTypes::KillDinosaurs) return false;
    for (auto& c : go.Components()) {
        sf::FieldRef isKind = sf::FindField(*c, "_isDinosaur");
        sf::FieldRef kind = sf::FindField(*c, "_dinoType");
        if (isKind.ptr && isKind.codec == &sf::CodecFor<bool>() && *static_cast<const bool*>(isKind.ptr) &&
            kind.ptr && kind.codec == &sf::CodecFor<DinosaurTypes>())
            return *static_cast<const DinosaurTypes*>(kind.ptr) == first.DinosaurType;
    }
    return false;
}

// The NPC a tagged collider belongs to: the nearest object up the hierarchy that knows its team.
sf::GameObject* CharacterOf(sf::GameObject* go) {
    for (sf::GameObject* g = go; g; g = g->Parent())
        if (TeamOf(*g)) return g;
    return nullptr;
}

// The yaw error (degrees) at which a target this far is fired at: the line of fire is a thin
// vertical fan, so a far target needs a finer aim than a near one, or the rounds go to waste.
float AimTolerance(float distance) {
    return std::min(AIM_TOLERANCE, glm::degrees(std::atan2(AIM_HALF_WIDTH, std::max(distance, 1e-3f))));
}

// True when the body can walk straight from `from` to `to`: rays half a metre over the line
// between them (so that they follow stairs and ramps), down the middle and along both shoulders,
// meet nothing solid (characters move out of the way, and corpses are walked through).
bool ClearWalk(const glm::vec3& from, const glm::vec3& to) {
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

// Signed yaw from the player's facing to a direction, degrees, positive to the right.
float YawTo(const sf::Transform& t, const glm::vec3& direction) {
    glm::vec3 f = t.Forward();
    float a = std::atan2(direction.x, direction.z) - std::atan2(f.x, f.z);
    while (a > glm::pi<float>()) a -= 2.f * glm::pi<float>();
    while (a < -glm::pi<float>()) a += 2.f * glm::pi<float>();
    return glm::degrees(a);
}

// Pickups are known by their names, as a player knows them by their looks: "PickupBurger",
// "PickupAk47" and the like.
bool IsPickup(const std::string& name) { return name.rfind("Pickup", 0) == 0; }
bool IsFoodPickup(const std::string& name) {
    if (!IsPickup(name)) return false;
    for (auto& [food, value] : *sf::EnumNames<FoodTypes>::Get())
        if (name.find(food) != std::string::npos) return true;
    return name.find("Food") != std::string::npos;
}
bool IsWeaponPickup(const std::string& name) {
    if (!IsPickup(name)) return false;
    for (auto& [weapon, value] : *sf::EnumNames<WeaponTypes>::Get())
        if (value != WeaponTypes::None && WeaponsModel::GetWeaponsCategory(value) != WeaponCategory::Pistol &&
            name.find(weapon) != std::string::npos)
            return true;
    return false;
}

bool ElementShown(const std::string& name) { return sf::GameObject::Find(name) != nullptr; }

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// True when the ground a step and a half behind the player is navmesh at the same level, with
// nothing in the way: backing onto it walks neither into lava nor off a ledge.
bool SafeToBackAway(const sf::GameObject& player) {
    const sf::NavSystem* nav = sf::NavSystem::Instance();
    if (!nav || !nav->Mesh()) return false;
    const glm::vec3 position = player.transform().Position();
    const glm::vec3 behind = position - player.transform().Forward() * 1.5f;
    glm::vec3 onMesh;
    return nav->SamplePosition(behind, glm::vec3(0.3f, 0.6f, 0.3f), onMesh) && std::abs(onMesh.y - position.y) < 0.4f &&
           ClearWalk(position, behind);
}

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
        if (ClearWalk(position, aim) && nav.Raycast(position, aim)) break;
    }
    // The end counts as reached only from close by.
    atEnd = atEnd && HorizontalDistance(route.back(), position) <= CORNER_REACHED;
    return aim;
}

// Where the weapon pickups better than a pistol lie.
std::vector<glm::vec3> WeaponPickupPoints() {
    std::vector<glm::vec3> weapons;
    std::set<sf::GameObject*> seen;
    for (sf::Component* c : sf::SceneManager::FindObjectsOfType<sf::Component>())
        if (IsWeaponPickup(c->gameObject()->Name()) && seen.insert(c->gameObject()).second)
            weapons.push_back(c->transform().Position());
    return weapons;
}

}  // namespace

Bot* Bot::Get() {
    sf::Engine* e = sf::Engine::Instance();
    return e ? e->GetSystem<Bot>() : nullptr;
}

Bot::Bot() {
    sf::ConsoleVariable::RegisterBool("bot_nextLevel", &_nextLevel,
                                      "the bot presses NEXT LEVEL on a level's win panel and plays on");
}

Bot::~Bot() { sf::ConsoleVariable::Unregister("bot_nextLevel"); }

void Bot::SetActive(bool active) {
    if (_active && !active) ReleaseAll();
    _active = active;
}

void Bot::SetMode(Mode mode) {
    if (mode == _mode) return;
    _mode = mode;
    sf::Log::Infof("Bot: {}", ModeName(mode));
}

void Bot::ReleaseAll() {
    SetFire(false);
    sf::Input::QueueAxis("Horizontal", 0.f);
    sf::Input::QueueAxis("Vertical", 0.f);
    LiftTurn();
}

void Bot::SetFire(bool down) {
    // A gun taken while the trigger is held may not fire until it is pressed again (the last
    // rifle shot still ends itself), so a change of weapon lifts the finger for a frame.
    if (down && _firing && GameModel::ActiveWeapon != _firedWith) down = false;
    if (down == _firing) return;
    _firing = down;
    std::string error;
    if (down) {
        _firedWith = GameModel::ActiveWeapon;
        // The HUD's button when it is up, as a finger would; the keyboard binding otherwise.
        if (auto* gui = sf::GuiSystem::Get(); gui && ElementShown(FIRE_BUTTON) && gui->Press(FIRE_BUTTON, error)) {
            _fireVia = FIRE_BUTTON;
            return;
        }
        _fireVia.clear();
        sf::Input::QueueButton("Fire2", true);
    } else if (!_fireVia.empty()) {
        if (auto* gui = sf::GuiSystem::Get()) gui->Release(_fireVia, error);
        _fireVia.clear();
    } else {
        sf::Input::QueueButton("Fire2", false);
    }
}

void Bot::PullTrigger(bool fire) {
    // Pistols and rifles fire once per press, and a zombie bites once: keep tapping, held 12
    // frames and lifted 3.
    const WeaponCategory category = WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon);
    if (fire && (GameModel::PlayerTeam == 0 || category == WeaponCategory::Pistol || category == WeaponCategory::Rifle))
        fire = (_tapFrames = (_tapFrames + 1) % 15) < 12;
    SetFire(fire);
}

void Bot::TapTurn() {
    if (_turnCooldown > 0 || _turnHeld) return;
    _turnCooldown = 45;
    std::string error;
    // Held for one frame, then lifted by the next EndFrame, as a quick tap is.
    if (auto* gui = sf::GuiSystem::Get(); gui && ElementShown(TURN_BUTTON) && gui->Press(TURN_BUTTON, error))
        _turnVia = TURN_BUTTON;
    else
        sf::Input::QueueButton("Fire3", true);
    _turnHeld = true;
}

void Bot::LiftTurn() {
    if (!_turnHeld) return;
    std::string error;
    if (!_turnVia.empty()) {
        if (auto* gui = sf::GuiSystem::Get()) gui->Release(_turnVia, error);
    } else {
        sf::Input::QueueButton("Fire3", false);
    }
    _turnVia.clear();
    _turnHeld = false;
}

sf::GameObject* Bot::FindTarget(sf::GameObject& player) const {
    const glm::vec3 feet = player.transform().Position();
    // Nothing shows through the far side of a fog.
    const sf::FogSettings& fog = sf::RenderSettings::Fog;
    const float sight = fog.enabled ? std::min(SIGHT_RANGE, fog.end) : SIGHT_RANGE;
    const glm::vec3 eye = feet + glm::vec3(0, EYE_HEIGHT, 0);
    std::vector<std::pair<float, sf::GameObject*>> candidates;
    std::set<sf::GameObject*> seen;
    for (sf::GameObject* tagged : sf::GameObject::FindGameObjectsWithTag("Enemy")) {
        sf::GameObject* npc = CharacterOf(tagged);
        if (!npc || !seen.insert(npc).second) continue;
        // Allies wear our colour, but a zombie's mission may ask for fellow zombies of a kind.
        if (TeamOf(*npc) == GameModel::PlayerTeam && !WantedForMission(*npc)) continue;
        const float distance = glm::length(npc->transform().Position() + glm::vec3(0, EYE_HEIGHT, 0) - eye);
        if (distance < sight && distance >= 1e-3f) candidates.push_back({distance, npc});
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, npc] : candidates) {
        const glm::vec3 d = npc->transform().Position() + glm::vec3(0, EYE_HEIGHT, 0) - eye;
        // In sight when nothing of the world stands between the eyes and some part of it: its
        // chest, head or legs (one on a wall-walk may show only its head over a tower's corner).
        bool inSight = false;
        for (float height : BODY_SIGHT_HEIGHTS) {
            const glm::vec3 to = npc->transform().Position() + glm::vec3(0, height, 0) - eye;
            const float length = glm::length(to);
            sf::RaycastHit hit;
            if (length < 1e-3f || !sf::Physics::Raycast(eye, to / length, length, hit, WORLD_MASK)) {
                inSight = true;
                break;
            }
        }
        if (!inSight) continue;
        // Seen is not yet hit: the rounds fly level from whole metres of height, so a low wall
        // or a ledge can take them all while the NPC shows over it. A person would step round,
        // and so does the bot, by looking elsewhere. A zombie's bite has a reach of its own.
        if (GameModel::PlayerTeam != 0) {
            glm::vec3 level(d.x, 0.f, d.z);
            if (glm::length(level) > 1e-3f) {
                HitTarget* first = HitTarget::InLineOfFire(feet, glm::normalize(level), StickmanController::LINE_OF_FIRE_LOW,
                                                           StickmanController::LINE_OF_FIRE_HIGH, SIGHT_RANGE);
                if (!first || first->HitTeam() == GameModel::PlayerTeam) continue;
            }
        }
        return npc;
    }
    return nullptr;
}

sf::GameObject* Bot::FindPickup(const glm::vec3& from, const std::function<bool(const std::string&)>& wanted) const {
    sf::GameObject* best = nullptr;
    float bestDistance = SIGHT_RANGE;
    for (sf::Component* c : sf::SceneManager::FindObjectsOfType<sf::Component>()) {
        sf::GameObject* go = c->gameObject();
        // Pickups stand alone or under their spawners; either way they are known by name.
        if (!go->ActiveInHierarchy() || !wanted(go->Name())) continue;
        float distance = glm::length(go->transform().Position() - from);
        if (distance < bestDistance) {
            best = go;
            bestDistance = distance;
        }
    }
    return best;
}

float Bot::SteerToward(sf::GameObject& player, const glm::vec3& point, float& yawError) const {
    glm::vec3 d = point - player.transform().Position();
    d.y = 0;
    yawError = glm::length(d) > 1e-3f ? YawTo(player.transform(), d) : 0.f;
    // Full deflection turns 120 degrees a second; ease off close to the line to avoid swinging.
    return std::clamp(yawError / 20.f, -1.f, 1.f);
}

bool Bot::PressOnScreen(const std::string& element, std::string& held) {
    std::string error;
    auto* gui = sf::GuiSystem::Get();
    if (!gui) return false;
    if (!held.empty()) {
        gui->Release(held, error);
        held.clear();
        return true;
    }
    sf::GameObject* button = sf::GameObject::Find(element);
    auto* control = button ? button->GetComponent<sf::Button>() : nullptr;
    if (!control || !control->IsInteractable() || !gui->Press(element, error)) return false;
    held = element;
    return true;
}

void Bot::CloseAdvert() {
    const sf::GameObject* advert = sf::Engine::Instance()->Modal();
    PressOnScreen(advert ? advert->Name() + "/Close" : std::string(), _advertClose);
}

void Bot::EndFrame() {
    if (!_active) return;
    if (_turnCooldown > 0) --_turnCooldown;
    LiftTurn();
    // An advert holds the game: hands off the controls, and close it once it lets itself be closed.
    if (sf::Ads::IsShowing() || !_advertClose.empty()) {
        if (_mode != Mode::Idle) ReleaseAll();
        SetMode(Mode::Idle);
        CloseAdvert();
        return;
    }
    // Paused, or between lives: hands off until play resumes. A won level shows its panel
    // frozen; playing on, the bot takes NEXT LEVEL there as a person would.
    sf::GameObject* player = sf::GameObject::FindWithTag("Player");
    if (!player || sf::Time::TimeScale() == 0.f) {
        if (_mode != Mode::Idle) ReleaseAll();
        SetMode(Mode::Idle);
        if (_nextLevel || !_panelPress.empty()) PressOnScreen(NEXT_LEVEL_BUTTON, _panelPress);
        return;
    }
    const glm::vec3 position = player->transform().Position();
    float yawError = 0.f;
    // The health bar falling is what tells a person they are under fire.
    _hurtFrames = GameModel::Health() < _lastHealth ? 0 : std::min(_hurtFrames + 1, HURT_MEMORY);
    _lastHealth = GameModel::Health();

    // A starving player leaves the fight for food it knows of, as a person would.
    const bool starving = GameModel::PlayerTeam != 0 && GameModel::Food() < STARVING &&
                          FindPickup(position, IsFoodPickup) != nullptr;
    // Empty-handed (a level starts so) there is nothing to fight with: the weapon comes first.
    const bool unarmed = GameModel::PlayerTeam != 0 && GameModel::ActiveWeapon == WeaponTypes::None;
    const bool inLevel = sf::FindObjectOfType<GameControllerLevels>() != nullptr;
    // A lava ball that is about to burst at the feet outweighs any fight: step out of it first.
    if (inLevel && DodgeLava(*player)) return;
    sf::GameObject* target = starving || unarmed ? nullptr : FindTarget(*player);
    // In a level an NPC with no way to it (behind a shut gate, across a stream, up on a wall) is
    // no fight to stand and wait for: out of the range any NPC fights from it is left alone. One
    // up on a wall, in range, is run past: the bot goes on with the level, firing whenever the
    // walk lines it up. One down in a pit is fought from above, where the height is the bot's.
    bool outOfReach = false;
    if (target && inLevel)
        if (const sf::NavSystem* nav = sf::NavSystem::Instance(); nav && nav->Mesh()) {
            bool reachable = false;
            RouteLength(*nav, position, target->transform().Position(), reachable);
            outOfReach = !reachable;
        }
    if (outOfReach && glm::length(target->transform().Position() - position) > KITE_RANGE) target = nullptr;
    if (outOfReach && target && target->transform().Position().y > position.y + ABOVE && GameModel::PlayerTeam != 0 &&
        WalkLevel(*player)) {
        const glm::vec3 to = target->transform().Position() - position;
        PullTrigger(std::abs(YawTo(player->transform(), glm::vec3(to.x, 0.f, to.z))) < AimTolerance(glm::length(to)));
        return;
    }
    // Down to a pistol, a gun lying a short walk away is worth more than the fight in front:
    // a pistol barely keeps a stream of NPCs at bay. Not with one at arm's length, though.
    // (A fight already at arm's length goes on a little farther, or a step back would end it.)
    const float pointBlank = _mode == Mode::Fight ? POINT_BLANK + 4.f : POINT_BLANK;
    if (target && inLevel && glm::length(target->transform().Position() - position) > pointBlank &&
        BetterGunNearby(position))
        target = nullptr;
    if (target) {
        SetMode(Mode::Fight);
        float h = SteerToward(*player, target->transform().Position(), yawError);
        if (std::abs(yawError) > 150.f) {
            TapTurn();
            h = 0.f;
        }
        // Close in on a far target; stand and shoot at a near one. A zombie has to walk up to
        // bite, and bites only once per press.
        const bool zombie = GameModel::PlayerTeam == 0;
        const glm::vec3 targetPosition = target->transform().Position();
        const float distance = glm::length(targetPosition - position);
        // In a level the way to a far target may lead round lava or through a gate, so the bot
        // walks the navmesh route to it, firing whenever the walk lines it up; a near one with no
        // way there (across a stream) it holds its ground against.
        const float tolerance = AimTolerance(distance);
        if (inLevel && !zombie && distance > CLOSE_IN && sf::NavSystem::Instance() && sf::NavSystem::Instance()->Mesh()) {
            FollowRoute(*player, targetPosition);
            if (_routeComplete) {
                SteerToward(*player, targetPosition, yawError);
                SetFire(std::abs(yawError) < tolerance);
                return;
            }
        }
        sf::Input::QueueAxis("Horizontal", h);
        const float closeIn = zombie ? BITE_CLOSE_IN : (inLevel ? std::numeric_limits<float>::max() : CLOSE_IN);
        float walk = distance > closeIn && std::abs(yawError) < 30.f ? 1.f : 0.f;
        // Hurt up close in a level, keep moving while firing: a walking player is far harder to
        // hit, and backing away makes riflemen follow instead of shooting and keeps biters at bay.
        if (inLevel && !zombie && distance < KITE_RANGE && _hurtFrames < HURT_MEMORY && SafeToBackAway(*player)) walk = -1.f;
        sf::Input::QueueAxis("Vertical", walk);
        PullTrigger(std::abs(yawError) < tolerance && (!zombie || distance < BITE_REACH));
        return;
    }
    SetFire(false);
    if (inLevel && WalkLevel(*player)) return;

    sf::GameObject* goal = nullptr;
    if (GameModel::PlayerTeam != 0 && GameModel::Food() < HUNGRY) goal = FindPickup(position, IsFoodPickup);
    if (!goal && WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon) == WeaponCategory::Pistol)
        goal = FindPickup(position, IsWeaponPickup);
    SetMode(goal ? Mode::Forage : Mode::Wander);

    float h = 0.f;
    if (goal) {
        h = SteerToward(*player, goal->transform().Position(), yawError);
    } else if (_avoidFrames > 0) {
        --_avoidFrames;
        h = _avoidDirection;
    } else {
        sf::RaycastHit hit;
        const glm::vec3 eye = position + glm::vec3(0, 1.f, 0);
        if (sf::Physics::Raycast(eye, player->transform().Forward(), WALL_LOOKAHEAD, hit, WORLD_MASK)) {
            // Turn away from the wall for about three quarters of a second, alternating sides.
            _avoidFrames = 45;
            _avoidDirection = -_avoidDirection;
            h = _avoidDirection;
        }
    }
    // Walking but going nowhere (a corner, a wall met side-on): about turn.
    if (++_stuckFrames >= 60) {
        if (glm::length(position - _lastPosition) < 1.f) TapTurn();
        _lastPosition = position;
        _stuckFrames = 0;
    }
    sf::Input::QueueAxis("Horizontal", h);
    sf::Input::QueueAxis("Vertical", std::abs(yawError) < 60.f ? 1.f : 0.3f);
}

bool Bot::BetterGunNearby(const glm::vec3& position) {
    if (WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon) != WeaponCategory::Pistol) return false;
    // A few searches, so asked again only twice a second.
    if (--_gunFrames > 0) return _gunNearby;
    _gunFrames = REPLAN_FRAMES;
    _gunNearby = false;
    sf::NavSystem* nav = sf::NavSystem::Instance();
    if (!nav || !nav->Mesh()) return false;
    for (const glm::vec3& p : WeaponPickupPoints()) {
        if (glm::length(p - position) > GUN_DETOUR) continue;
        bool complete = false;
        if (RouteLength(*nav, position, p, complete) < GUN_DETOUR && complete) return _gunNearby = true;
    }
    return false;
}

bool Bot::DodgeLava(sf::GameObject& player) {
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
    if (balls.empty()) return false;
    sf::NavSystem* nav = sf::NavSystem::Instance();
    if (!nav || !nav->Mesh()) return false;
    // Of sixteen ways out, the walkable one (no lava, no ledge across it, nothing solid in the
    // way) that ends farthest from every threatening ball. Pressed against cover the feet may
    // stand just off the mesh, so the ways are tried from the nearest point of it.
    glm::vec3 from = position;
    if (!nav->SamplePosition(position, glm::vec3(1.f, 2.f, 1.f), from)) return false;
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
    if (!best) return false;
    SetMode(Mode::Route);
    SetFire(false);
    float yawError = 0.f;
    float h = SteerToward(player, *best, yawError);
    if (std::abs(yawError) > 150.f) {
        TapTurn();
        h = 0.f;
    }
    sf::Input::QueueAxis("Horizontal", h);
    sf::Input::QueueAxis("Vertical", std::abs(yawError) < 60.f ? 1.f : 0.3f);
    return true;
}

bool Bot::WalkLevel(sf::GameObject& player) {
    sf::NavSystem* nav = sf::NavSystem::Instance();
    if (!nav || !nav->Mesh()) return false;
    // Goals move slowly; they are chosen twice a second, each choice costing a few searches.
    if (--_goalFrames > 0 && _hasGoal) {
        SetMode(Mode::Route);
        FollowRoute(player, _goal);
        return true;
    }
    _goalFrames = REPLAN_FRAMES;
    _hasGoal = false;
    const glm::vec3 position = player.transform().Position();
    auto pointsOf = [](const auto& components) {
        std::vector<glm::vec3> points;
        for (auto* c : components) points.push_back(c->transform().Position());
        return points;
    };

    std::optional<glm::vec3> goal;
    if (GameModel::Health() < HURT) goal = NearestByRoute(*nav, position, pointsOf(sf::FindObjectsOfType<HealthPickup>()), false);
    const WeaponCategory category = WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon);
    if (!goal && (GameModel::ActiveWeapon == WeaponTypes::None || category == WeaponCategory::Pistol))
        goal = NearestByRoute(*nav, position, WeaponPickupPoints(), false);
    if (!goal) {
        std::vector<glm::vec3> enemies;
        for (const auto& entry : GameModel::EnemiesList)
            if (auto* enemy = GameModel::As<EnemyBase>(entry); enemy && enemy->Team != GameModel::PlayerTeam)
                enemies.push_back(enemy->transform().Position());
        float toEnemy = 0.f, toFinish = 0.f;
        goal = NearestByRoute(*nav, position, enemies, true, &toEnemy);
        // A finish nearer than every NPC that can be reached ends the level sooner than hunting
        // them down, and a level spawner would never let that hunt end.
        const auto finish = NearestByRoute(*nav, position, pointsOf(sf::FindObjectsOfType<GameFinishTrigger>()), false, &toFinish);
        if (finish && toFinish < toEnemy) goal = finish;
    }
    if (!goal) goal = NearestByRoute(*nav, position, pointsOf(sf::FindObjectsOfType<GameFinishTrigger>()), true);
    if (!goal) return false;

    // Out of reach: a floor button that can be reached may open the way; with none left, a finish
    // that can be reached ends the level without the NPCs that cannot (riflemen up on a wall).
    bool reachable = false;
    RouteLength(*nav, position, *goal, reachable);
    if (!reachable) {
        if (auto button = NearestByRoute(*nav, position, pointsOf(sf::FindObjectsOfType<SceneButton>()), false))
            goal = button;
        else if (auto finish = NearestByRoute(*nav, position, pointsOf(sf::FindObjectsOfType<GameFinishTrigger>()), false))
            goal = finish;
    }

    _goal = *goal;
    _hasGoal = true;
    SetMode(Mode::Route);
    FollowRoute(player, _goal);
    return true;
}

void Bot::FollowRoute(sf::GameObject& player, const glm::vec3& goal) {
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
    if (_backFrames > 0) {
        --_backFrames;
        sf::Input::QueueAxis("Horizontal", 0.5f * _avoidDirection);
        sf::Input::QueueAxis("Vertical", -1.f);
        return;
    }
    // A little way ahead along the route; past the end of a route that stops short, the goal itself.
    bool atEnd = false;
    sf::NavSystem* nav = sf::NavSystem::Instance();
    glm::vec3 aim = _route.empty() || !nav ? goal : PursuitPoint(*nav, _route, position, atEnd);
    if (_route.empty() || (atEnd && !_routeComplete)) aim = goal;

    float yawError = 0.f;
    float h = SteerToward(player, aim, yawError);
    // Turn on the spot for sharp bends: the walk would otherwise swing wide of the route.
    const float absYaw = std::abs(yawError);
    float v = absYaw < 20.f ? 1.f : (absYaw < 45.f ? 0.5f : 0.f);
    if (absYaw > 150.f) {
        TapTurn();
        h = 0.f;
    }
    if (++_stuckFrames >= 90) {
        // Pressed against something the route did not know of (a kerb and a wreck close together,
        // say): back off at an angle, to the other side each time, and plan again.
        if (glm::length(position - _lastPosition) < 1.f) {
            _backFrames = BACK_OFF_FRAMES;
            _avoidDirection = -_avoidDirection;
            _routeFrames = 0;
        }
        _lastPosition = position;
        _stuckFrames = 0;
    }
    sf::Input::QueueAxis("Horizontal", h);
    sf::Input::QueueAxis("Vertical", v);
}
