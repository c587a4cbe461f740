#include "flow/Bot.h"

#include "core/GameModel.h"
#include "flow/GameControllerLevels.h"
#include "flow/PickupNames.h"
#include "player/HitTarget.h"
#include "player/StickmanController.h"
#include "world/Pickup.h"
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
#include "platform/reflect/FieldKey.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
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
constexpr float KITE_RANGE = 18.f;     // metres; a level target this close is fought walking backwards...
constexpr float ABOVE = 1.5f;          // metres; an NPC this much higher stands on a wall or a ledge
constexpr int HURT_MEMORY = 60;        // ...for this many frames after the health bar last fell
constexpr float POINT_BLANK = 8.f;     // metres; a target this close is fought whatever the gun
constexpr int BURNT_FRAMES = 3;        // a damage zone burns once a fixed step, not every frame
constexpr int WALL_TRY_FRAMES = 120;   // frames turned to one on a wall without a shot before giving up
constexpr int WALL_PATIENCE_FRAMES = 600; // frames for which ones on walls are then run past
constexpr float STEP = 1.5f;           // metres; how far ahead or behind a step is judged
constexpr float GUN_REACH = 16.f;      // metres; a rifleman opens fire from 9 to 16 m off
constexpr float THREAT_SEEN_AGAIN = 3.f; // metres; a threat seen this close to one known is that one
constexpr int THREAT_MEMORY = 3600;    // frames (a minute) a rifleman on a wall is reckoned with out of sight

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
// asleep) shows none. The bot asks this of every NPC part it sees, every frame: the cast is
// remembered per component type.
std::optional<int> TeamOf(const sf::GameObject& go) {
    for (auto& c : go.Components()) {
        if (!c->Enabled() || c->IsDestroyRequested()) continue;
        if (const HitTarget* target = sf::ComponentCast<HitTarget>(c.get())) return target->HitTeam();
    }
    return std::nullopt;
}

// The fields that say an NPC's kind, where the component has them (kept names: asked of every
// NPC part the bot sees, every frame).
struct KindFields {
    const bool* isKind = nullptr;
    const DinosaurTypes* kind = nullptr;
};
KindFields KindFieldsOf(sf::Component& c) {
    static const sf::FieldKey kIsKind("_isDinosaur"), kKind("_dinoType");
    sf::FieldRef isKind = sf::FindField(c, kIsKind);
    sf::FieldRef kind = sf::FindField(c, kKind);
    KindFields f;
    if (isKind.ptr && isKind.codec == &sf::CodecFor<bool>()) f.isKind = static_cast<const bool*>(isKind.ptr);
    if (kind.ptr && kind.codec == &sf::CodecFor<DinosaurTypes>()) f.kind = static_cast<const DinosaurTypes*>(kind.ptr);
    return f;
}

// What an NPC fights with, as its looks show: a gun (a stickman, or a dinosaur, carrying one),
// lava balls (a spider), or teeth and blades.
enum class Arms { Gun, Lava, Other };
Arms ArmsOf(const sf::GameObject& npc) {
    for (auto& c : npc.Components()) {
        const char* type = c->TypeName();
        if (std::strcmp(type, "EnemyStickman") == 0) return Arms::Gun;
        if (std::strcmp(type, "EnemySpider") == 0) return Arms::Lava;
    }
    return Arms::Other;
}

// True when the current mission asks for kills of this NPC's kind.
bool WantedForMission(const sf::GameObject& go) {
    if (GameModel::MissionObjectives.empty()) return false;
    const MissionObjective& first = GameModel::MissionObjectives.front();
    if (first.ObjectiveType != ObjectiveTypes::KillDinosaurs) return false;
    for (auto& c : go.Components()) {
        const KindFields f = KindFieldsOf(*c);
        if (f.isKind && *f.isKind && f.kind) return *f.kind == first.DinosaurType;
    }
    return false;
}

// The NPC a tagged collider belongs to, and its team: the nearest object up the hierarchy that
// knows its team.
sf::GameObject* CharacterOf(sf::GameObject* go, int& team) {
    for (sf::GameObject* g = go; g; g = g->Parent())
        if (auto known = TeamOf(*g)) {
            team = *known;
            return g;
        }
    return nullptr;
}

// The yaw error (degrees) at which a target this far is fired at: the line of fire is a thin
// vertical fan, so a far target needs a finer aim than a near one, or the rounds go to waste.
float AimTolerance(float distance) {
    return std::min(AIM_TOLERANCE, glm::degrees(std::atan2(AIM_HALF_WIDTH, std::max(distance, 1e-3f))));
}

bool ElementShown(const std::string& name) { return sf::GameObject::Find(name) != nullptr; }

bool HasNavMesh() {
    const sf::NavSystem* nav = sf::NavSystem::Instance();
    return nav && nav->Mesh();
}

}  // namespace

Bot* Bot::Get() {
    sf::Engine* e = sf::Engine::Instance();
    return e ? e->GetSystem<Bot>() : nullptr;
}

Bot::Bot() {
    sf::ConsoleVariable::RegisterBool("bot_nextLevel", &_nextLevel,
                                      "the bot presses NEXT LEVEL on a level's win panel and plays on");
    sf::ConsoleVariable::RegisterBool("bot_walls", &_wallWise,
                                      "the bot reckons with riflemen up on walls: shoots them from outside their reach "
                                      "and leaves pickups under their fire");
    sf::ConsoleVariable::RegisterBool("bot_ammo", &_ammoWise,
                                      "the bot swaps a gun running low on rounds for a fresh one close at hand");
    _traceState = sf::Trace::AddStateProvider([this](nlohmann::json& state) { FillTraceState(state); });
    _walker.SetPickupFilter([this](const glm::vec3& point) { return UnderFire(point); });
}

Bot::~Bot() {
    sf::Trace::RemoveStateProvider(_traceState);
    sf::ConsoleVariable::Unregister("bot_nextLevel");
    sf::ConsoleVariable::Unregister("bot_walls");
    sf::ConsoleVariable::Unregister("bot_ammo");
}

void Bot::FillTraceState(nlohmann::json& state) const {
    // What the bot is up to, beside the player's position and health, so that a trace shows why
    // it went where it went: its mode, and in a level the goal it walks to and what that is.
    if (!_active) return;
    nlohmann::json bot = {{"mode", ModeName(_mode)}};
    if (auto goal = _walker.Goal()) {
        bot["goal"] = nlohmann::json::array({goal->x, goal->y, goal->z});
        bot["goalKind"] = RouteWalker::GoalKindName(_walker.CurrentGoalKind());
    }
    if (_mode == Mode::Route) bot["step"] = RouteWalker::StepName(_walker.LastStep());
    if (_targetAt) bot["target"] = nlohmann::json::array({_targetAt->x, _targetAt->y, _targetAt->z});
    if (!_threats.empty()) bot["threats"] = _threats.size();
    state["bot"] = std::move(bot);
}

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

sf::GameObject* Bot::FindTarget(sf::GameObject& player) {
    const glm::vec3 feet = player.transform().Position();
    // Nothing shows through the far side of a fog.
    const sf::FogSettings& fog = sf::RenderSettings::Fog;
    const float sight = fog.enabled ? std::min(SIGHT_RANGE, fog.end) : SIGHT_RANGE;
    const glm::vec3 eye = feet + glm::vec3(0, EYE_HEIGHT, 0);
    // The NPCs in the arena are a few dozen at most: a list searched in place costs less than a
    // tree of them built every frame.
    std::vector<std::pair<float, sf::GameObject*>> candidates;
    std::vector<const sf::GameObject*> seen;
    candidates.reserve(32);
    seen.reserve(32);
    for (sf::GameObject* tagged : sf::GameObject::FindGameObjectsWithTag("Enemy")) {
        int team = 0;
        sf::GameObject* npc = CharacterOf(tagged, team);
        if (!npc || std::find(seen.begin(), seen.end(), npc) != seen.end()) continue;
        seen.push_back(npc);
        // Allies wear our colour, but a zombie's mission may ask for fellow zombies of a kind.
        if (team == GameModel::PlayerTeam && !WantedForMission(*npc)) continue;
        const float distance = glm::length(npc->transform().Position() + glm::vec3(0, EYE_HEIGHT, 0) - eye);
        if (distance < sight && distance >= 1e-3f) candidates.push_back({distance, npc});
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    sf::GameObject* found = nullptr;
    sf::GameObject* onWall = nullptr;
    const bool mesh = _wallWise && HasNavMesh();
    for (const auto& [distance, npc] : candidates) {
        // Past the target, only the riflemen up above that could be firing down on the player
        // are still looked at: they say where not to stand.
        const bool above = mesh && npc->transform().Position().y > feet.y + ABOVE;
        if (found && (!above || distance > GUN_REACH || ArmsOf(*npc) != Arms::Gun)) continue;
        const glm::vec3 d = npc->transform().Position() + glm::vec3(0, EYE_HEIGHT, 0) - eye;
        // In sight when nothing of the world stands between the eyes and some part of it: its
        // chest, head or legs (one on a wall-walk may show only its head over a tower's corner).
        bool inSight = false;
        for (float height : BODY_SIGHT_HEIGHTS) {
            const glm::vec3 to = npc->transform().Position() + glm::vec3(0, height, 0) - eye;
            const float length = glm::length(to);
            sf::RaycastHit hit;
            if (length < 1e-3f || !sf::Physics::Raycast(eye, to / length, length, hit, RouteWalker::WORLD_MASK)) {
                inSight = true;
                break;
            }
        }
        if (!inSight) continue;
        // A rifleman up on a wall, with no way up to it, fires down for as long as the player
        // stays in its reach, whether or not a round can reach it back.
        const bool wallGun = above && ArmsOf(*npc) == Arms::Gun && !RouteWalker::Reachable(feet, npc->transform().Position());
        if (wallGun) NoteThreat(npc->transform().Position());
        if (found) continue;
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
        // One coming on along the ground is fought before one up on a wall that can only be
        // fired at in passing.
        if (!wallGun) found = npc;
        else if (!onWall) onWall = npc;
    }
    return found ? found : onWall;
}

void Bot::NoteThreat(const glm::vec3& at) {
    for (Threat& t : _threats)
        if (glm::length(t.at - at) < THREAT_SEEN_AGAIN) {
            t = Threat{at, 0};
            return;
        }
    _threats.push_back(Threat{at, 0});
}

bool Bot::InFireNow(const glm::vec3& position) const {
    return std::any_of(_threats.begin(), _threats.end(),
                       [&](const Threat& t) { return t.age == 0 && glm::length(t.at - position) < GUN_REACH; });
}

float Bot::Clearance(const glm::vec3& point) const {
    float clearance = std::numeric_limits<float>::max();
    for (const Threat& t : _threats) clearance = std::min(clearance, glm::length(t.at - point));
    return clearance;
}

bool Bot::UnderFire(const glm::vec3& point) const { return Clearance(point) < GUN_REACH; }

float Bot::FightStep(const sf::GameObject& player, float walk, bool near) const {
    const glm::vec3 position = player.transform().Position();
    const glm::vec3 forward = player.transform().Forward();
    auto stepTo = [&](float way) { return position + forward * (STEP * way); };
    // Out of their sight (right under the wall, say) a step is only changed where it would
    // carry the body deeper into their reach.
    const float here = Clearance(position);
    if (!InFireNow(position) && (walk == 0.f || Clearance(stepTo(walk)) >= std::min(here, GUN_REACH))) return walk;
    // Of a step ahead and a step back, the one safe to walk that ends farthest from them; never
    // toward a target close by, though, which would meet the bot halfway.
    float bestClearance = -1.f;
    for (float way : {1.f, -1.f}) {
        if ((near && way > 0.f) || !RouteWalker::SafeToStep(player, way)) continue;
        if (const float clearance = Clearance(stepTo(way)); clearance > bestClearance) bestClearance = clearance, walk = way;
    }
    return walk;
}

bool Bot::OnTarget(const sf::GameObject& player) const {
    // A gun with a magazine fires only while what it would hit now is hostile, as the sights show
    // a person: lined up on the target is not yet on it (a shelf's edge, a crate, an ally can
    // take the rounds), and a magazine spent on rock leaves a pistol for the fights that follow.
    // A pistol never runs dry, and its shot comes a moment after the press: it fires on the aim.
    if (WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon) == WeaponCategory::Pistol) return true;
    // Under fire there is no time for that: the gun sprays on the aim, as a person's would.
    if (_hurtFrames < HURT_MEMORY) return true;
    const HitTarget* first = HitTarget::InLineOfFire(player.transform().Position(), player.transform().Forward(),
                                                     StickmanController::LINE_OF_FIRE_LOW,
                                                     StickmanController::LINE_OF_FIRE_HIGH, StickmanController::SHOT_RANGE);
    return first && first->HitTeam() != GameModel::PlayerTeam;
}

sf::GameObject* Bot::FindPickup(const glm::vec3& from, bool (*wanted)(const std::string&)) const {
    sf::GameObject* best = nullptr;
    float bestDistance = SIGHT_RANGE;
    // Pickups stand alone or under their spawners; either way they are known by name. A hungry
    // bot asks this every frame: the world keeps the pickups in creation order, so the search
    // weighs them alone, in the order a walk of the whole scene would meet them.
    for (Pickup* pickup : sf::SceneManager::FindObjectsOfType<Pickup>()) {
        sf::GameObject* go = pickup->gameObject();
        if (!wanted(go->Name())) continue;
        float distance = glm::length(go->transform().Position() - from);
        if (distance < bestDistance) {
            best = go;
            bestDistance = distance;
        }
    }
    return best;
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
        // What was seen belongs to the level or the life that ended.
        _threats.clear();
        if (_nextLevel || !_panelPress.empty()) PressOnScreen(NEXT_LEVEL_BUTTON, _panelPress);
        return;
    }
    _walker.SetAmmoWise(_ammoWise);
    const glm::vec3 position = player->transform().Position();
    float yawError = 0.f;
    for (Threat& t : _threats) ++t.age;
    std::erase_if(_threats, [](const Threat& t) { return t.age > THREAT_MEMORY; });
    // The health bar falling is what tells a person they are under fire.
    _hurtFrames = GameModel::Health() < _lastHealth ? 0 : std::min(_hurtFrames + 1, HURT_MEMORY);
    _lastHealth = GameModel::Health();

    // A starving player leaves the fight for food it knows of, as a person would.
    const bool starving = GameModel::PlayerTeam != 0 && GameModel::Food() < STARVING &&
                          FindPickup(position, PickupNames::IsFood) != nullptr;
    // Empty-handed (a level starts so) there is nothing to fight with: the weapon comes first.
    const bool unarmed = GameModel::PlayerTeam != 0 && GameModel::ActiveWeapon == WeaponTypes::None;
    const bool inLevel = sf::FindObjectOfType<GameControllerLevels>() != nullptr;
    // A lava ball that is about to burst at the feet outweighs any fight: step out of it first.
    if (inLevel && _hurtFrames < BURNT_FRAMES)
        if (auto way = _walker.OutOfHarm(*player)) {
            SetMode(Mode::Route);
            SetFire(false);
            Walk(*way);
            return;
        }
    if (inLevel)
        if (auto way = _walker.DodgeLava(*player)) {
            SetMode(Mode::Route);
            SetFire(false);
            Walk(*way);
            return;
        }
    sf::GameObject* target = starving || unarmed ? nullptr : FindTarget(*player);
    _targetAt = target ? std::optional<glm::vec3>(target->transform().Position()) : std::nullopt;
    // In a level an NPC with no way to it (behind a shut gate, across a stream, up on a wall) is
    // no fight to stand and wait for: out of the range any NPC fights from it is left alone. One
    // up on a wall, in range, is run past: the bot goes on with the level, firing whenever the
    // walk lines it up. One down in a pit is fought from above, where the height is the bot's.
    bool outOfReach = false;
    if (target && inLevel && HasNavMesh()) outOfReach = !RouteWalker::Reachable(position, target->transform().Position());
    if (outOfReach && glm::length(target->transform().Position() - position) > KITE_RANGE) target = nullptr;
    // One up on a wall within its reach that is not firing yet is shot down from where the bot
    // stands, before it starts: under its fire, trading shots with one behind merlons is lost,
    // and the bot runs past. One it turns to and cannot fire at is given up for a while.
    const bool onWall = outOfReach && target && target->transform().Position().y > position.y + ABOVE;
    if (_wallPatience > 0) --_wallPatience;
    const bool shootWall = onWall && _wallWise && _hurtFrames >= HURT_MEMORY && _wallPatience == 0 &&
                           glm::length(target->transform().Position() - position) < GUN_REACH;
    if (shootWall && !_firing && ++_wallFrames > WALL_TRY_FRAMES) _wallPatience = WALL_PATIENCE_FRAMES;
    if (!shootWall || _firing) _wallFrames = 0;
    if (onWall && GameModel::PlayerTeam != 0 && !shootWall && WalkLevel(*player)) {
        const glm::vec3 to = target->transform().Position() - position;
        PullTrigger(std::abs(RouteWalker::YawTo(player->transform(), glm::vec3(to.x, 0.f, to.z))) < AimTolerance(glm::length(to)) &&
                    OnTarget(*player));
        return;
    }
    // Down to a pistol, a gun lying a short walk away is worth more than the fight in front:
    // a pistol barely keeps a stream of NPCs at bay. Not with one at arm's length, though.
    // (A fight already at arm's length goes on a little farther, or a step back would end it.)
    const float pointBlank = _mode == Mode::Fight ? POINT_BLANK + 4.f : POINT_BLANK;
    if (target && inLevel && glm::length(target->transform().Position() - position) > pointBlank &&
        _walker.BetterGunNearby(position))
        target = nullptr;
    if (target) {
        SetMode(Mode::Fight);
        float h = RouteWalker::SteerToward(player->transform(), target->transform().Position(), yawError);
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
        if (inLevel && !zombie && distance > CLOSE_IN && HasNavMesh()) {
            Walk(_walker.Follow(*player, targetPosition));
            if (_walker.RouteComplete()) {
                RouteWalker::SteerToward(player->transform(), targetPosition, yawError);
                SetFire(std::abs(yawError) < tolerance && OnTarget(*player));
                return;
            }
        }
        sf::Input::QueueAxis("Horizontal", h);
        const float closeIn = zombie ? BITE_CLOSE_IN : (inLevel ? std::numeric_limits<float>::max() : CLOSE_IN);
        float walk = distance > closeIn && std::abs(yawError) < 30.f ? 1.f : 0.f;
        // Hurt up close in a level, keep moving while firing: a walking player is far harder to
        // hit, and backing away makes riflemen follow instead of shooting and keeps biters at bay.
        if (inLevel && !zombie && distance < KITE_RANGE && _hurtFrames < HURT_MEMORY && RouteWalker::SafeToBackAway(*player)) walk = -1.f;
        // Hit from farther off, standing still to trade shots takes every round: close in while
        // firing instead, where the ground ahead allows it.
        if (inLevel && !zombie && distance >= KITE_RANGE && _hurtFrames < HURT_MEMORY && std::abs(yawError) < 30.f &&
            RouteWalker::SafeToStep(*player, 1.f))
            walk = 1.f;
        // Riflemen up on a wall that the rounds cannot reach take every shot at a player who
        // stands below them: the fight goes on walking out of their reach, where the NPCs that
        // follow can be fought and those that cannot follow cannot hit.
        if (inLevel && !zombie) walk = FightStep(*player, walk, distance < KITE_RANGE);
        sf::Input::QueueAxis("Vertical", walk);
        PullTrigger(std::abs(yawError) < tolerance && (zombie ? distance < BITE_REACH : OnTarget(*player)));
        return;
    }
    SetFire(false);
    if (inLevel && WalkLevel(*player)) return;

    sf::GameObject* goal = nullptr;
    if (GameModel::PlayerTeam != 0 && GameModel::Food() < HUNGRY) goal = FindPickup(position, PickupNames::IsFood);
    if (!goal && WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon) == WeaponCategory::Pistol)
        goal = FindPickup(position, PickupNames::IsWeapon);
    SetMode(goal ? Mode::Forage : Mode::Wander);

    RouteWalker::Progress& legs = _walker.Legs();
    float h = 0.f;
    if (goal) {
        h = RouteWalker::SteerToward(player->transform(), goal->transform().Position(), yawError);
    } else if (_avoidFrames > 0) {
        --_avoidFrames;
        h = legs.side;
    } else {
        sf::RaycastHit hit;
        const glm::vec3 eye = position + glm::vec3(0, 1.f, 0);
        if (sf::Physics::Raycast(eye, player->transform().Forward(), WALL_LOOKAHEAD, hit, RouteWalker::WORLD_MASK)) {
            // Turn away from the wall for about three quarters of a second, alternating sides.
            _avoidFrames = 45;
            legs.side = -legs.side;
            h = legs.side;
        }
    }
    // Walking but going nowhere (a corner, a wall met side-on): about turn.
    if (++legs.frames >= 60) {
        if (glm::length(position - legs.lastPosition) < 1.f) TapTurn();
        legs.lastPosition = position;
        legs.frames = 0;
    }
    sf::Input::QueueAxis("Horizontal", h);
    sf::Input::QueueAxis("Vertical", std::abs(yawError) < 60.f ? 1.f : 0.3f);
}

bool Bot::WalkLevel(sf::GameObject& player) {
    auto stride = _walker.WalkLevel(player);
    if (!stride) return false;
    SetMode(Mode::Route);
    Walk(*stride);
    return true;
}

void Bot::Walk(const RouteWalker::Stride& stride) {
    if (stride.turnAbout) TapTurn();
    sf::Input::QueueAxis("Horizontal", stride.turn);
    sf::Input::QueueAxis("Vertical", stride.walk);
}
