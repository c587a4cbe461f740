#pragma once
// Bot: the built-in player of --bot runs. It plays only through the controls a person has: it
// looks at the scene (where the player, the NPCs and the pickups are, what is in sight) and at
// the HUD's values (food, weapon), and answers by queueing input for the next frame — the
// "Horizontal" axis to turn, "Vertical" to walk, the HUD's fire and turn buttons pressed by
// name (or the "Fire2"/"Fire3" buttons where no HUD is up). It never calls game code, so a bot
// match exercises exactly the paths a player's match does.
//
// It turns toward the closest hostile NPC in sight that its gun can reach (the rounds fly level:
// not one up behind merlons, nor one with an ally in the way) and fires once it is lined up; with no
// target it walks, steering away from walls, and heads for food when hungry and for weapon
// pickups while it holds only a pistol. As a zombie it walks right up to the target and bites,
// one press per bite. Inert until switched on.
//
// In a level the way is its RouteWalker's: the bot asks it for a stride whenever no fight comes
// first, and a spider's lava ball about to burst at its feet comes before any fight. A far target
// in sight is closed in on along its route, and left alone when there is no way to it; a target
// it sees but could not hit (over a low wall that takes every round, up behind merlons, behind an
// ally) is no target; down to a pistol, it leaves a fight that is not at arm's length for a better
// gun a short walk away. Hurt up close, it fights walking backwards, which spoils the NPCs' aim.
// With `bot_walls` on, riflemen up on a wall, with no way up to them, are remembered where they
// were seen: one coming on along the ground is fought first; one on a wall within its reach that
// is not firing yet is shot from where the bot stands, and run past once it fires; health packs
// and guns within their reach are no goal, and a fight's steps lead out of their reach rather
// than deeper in.
// With `bot_ammo` on, a gun running low on rounds is swapped for a fresh one close at hand before
// the next fight, as the pistol it would end on barely holds one.
// With `bot_nextLevel` on, it answers a level's win panel with NEXT LEVEL, so one run plays the
// campaign on from level to level.

#include "core/WeaponsModel.h"
#include "flow/RouteWalker.h"
#include "platform/engine/EngineSystem.h"
#include "platform/scene/Ref.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace sf {
class GameObject;
}

class Bot : public sf::EngineSystem {
public:
    /// The running engine's bot, or null.
    static Bot* Get();

    Bot();
    ~Bot() override;

    void SetActive(bool active);
    bool Active() const { return _active; }

    /// After the frame's destroys and loads: decides the input of the next frame.
    void EndFrame() override;

    /// What the bot is up to, for the trace and tests.
    enum class Mode { Idle, Fight, Forage, Wander, Route };
    Mode CurrentMode() const { return _mode; }
    /// The level's way as the bot walks it: its goal, for tests.
    const RouteWalker& Walker() const { return _walker; }
    /// Whether the bot reckons with riflemen up on walls (`bot_walls`, off by default): it wins
    /// more of the fortress level with it, but deals the campaign's later fights anew, so it
    /// stays off until the whole campaign table has been played with it.
    void SetWallWise(bool on) { _wallWise = on; }
    /// Whether the bot swaps a gun running low on rounds for a fresh one close at hand
    /// (`bot_ammo`, off by default; see RouteWalker::SetAmmoWise): it wins more of the last
    /// level, but deals the campaign's fights anew, so it stays off until the scenario table
    /// has been played with it.
    void SetAmmoWise(bool on) { _ammoWise = on; }

    /// HUD elements the bot presses by name when they are on screen.
    static inline const std::string FIRE_BUTTON = "ButtonShoot";
    static inline const std::string TURN_BUTTON = "ButtonTurn";
    /// The level win panel's button that goes on to the next level.
    static inline const std::string NEXT_LEVEL_BUTTON = "LevelsHUD/UILevelWin/NextLevel";

private:
    /// The closest hostile NPC in sight that the player's level line of fire reaches unhindered, or
    /// null. Riflemen in sight up on a wall or a ledge that the line of fire cannot reach are
    /// noted as threats on the way.
    sf::GameObject* FindTarget(sf::GameObject& player);
    /// Notes a rifleman seen this frame where the player cannot answer it.
    void NoteThreat(const glm::vec3& at);
    /// True when a threat seen this frame has the player within its reach.
    bool InFireNow(const glm::vec3& position) const;
    /// Metres from a point to the nearest threat seen in the last minute (a large number with none).
    float Clearance(const glm::vec3& point) const;
    /// True when a point lies within the reach of a threat seen in the last minute (a pickup there
    /// is walked to under fire).
    bool UnderFire(const glm::vec3& point) const;
    /// The walk of a fight (1 ahead, -1 back, 0 standing) mended for the threats: in the fire of
    /// one seen now, whichever step is safe and leads farther from them; never a step deeper
    /// into their reach where another will do; never toward a `near` target.
    float FightStep(const sf::GameObject& player, float walk, bool near) const;
    /// True when a shot fired now, along the player's facing, would meet a hostile first (always
    /// with a pistol, whose rounds are not counted).
    bool OnTarget(const sf::GameObject& player) const;
    /// The closest pickup in sight range whose name the test accepts, or null.
    sf::GameObject* FindPickup(const glm::vec3& from, bool (*wanted)(const std::string&)) const;
    /// Level play without a target in sight: walks the navmesh toward the walker's goal.
    /// False when there is no navmesh to walk.
    bool WalkLevel(sf::GameObject& player);
    /// Puts a stride through the controls.
    void Walk(const RouteWalker::Stride& stride);
    void SetFire(bool down);
    /// Fires while `fire` holds, tapping for the weapons that fire once per press.
    void PullTrigger(bool fire);
    void TapTurn();
    void LiftTurn();
    void SetMode(Mode mode);
    /// The bot's part of a trace snapshot ("bot": mode, and the level goal with its kind).
    void FillTraceState(nlohmann::json& state) const;
    void ReleaseAll();
    /// With an advert over the screen: waits for its close button and presses it, as a person would.
    void CloseAdvert();
    /// Presses a button on screen for one frame: down now, up at the next call; false when it
    /// is not there to press.
    bool PressOnScreen(const std::string& element, std::string& held);

    bool _active = false;
    Mode _mode = Mode::Idle;
    bool _firing = false;
    /// The weapon held when the trigger was pressed.
    WeaponTypes _firedWith = WeaponTypes::None;
    bool _turnHeld = false;
    /// Frames left before another half-turn may be asked for.
    int _turnCooldown = 0;
    /// The health bar at the last frame, and frames since it last fell.
    float _lastHealth = 0.f;
    int _hurtFrames = 1 << 20;
    /// Frames left of a wall-avoiding turn.
    int _avoidFrames = 0;
    /// Frame of the pistol tapping cycle.
    int _tapFrames = 0;
    /// The level's way: goals, routes, lava.
    RouteWalker _walker;
    /// Riflemen seen firing down where the player's rounds cannot reach them: where each stood,
    /// and frames since it was last seen there.
    struct Threat {
        glm::vec3 at{0.f};
        int age = 0;
    };
    std::vector<Threat> _threats;
    /// Frames spent turned to a target up on a wall without firing, and frames left during which
    /// such targets are run past instead.
    int _wallFrames = 0;
    int _wallPatience = 0;
    /// Where the target chosen last stood, for the trace.
    std::optional<glm::vec3> _targetAt;
    std::string _fireVia;  // the UI element pressed to fire, empty when the named button is held
    std::string _turnVia;  // the same for the turn button
    std::string _advertClose;  // the advert's close button while the bot presses it
    std::string _panelPress;   // the win panel's NEXT LEVEL while the bot presses it
    bool _nextLevel = false;   // bot_nextLevel: go on to the next level after a win
    bool _wallWise = false;    // bot_walls: reckon with riflemen up on walls (see SetWallWise)
    bool _ammoWise = false;    // bot_ammo: swap a gun running low for a fresh one (see SetAmmoWise)
    int _traceState = 0;       // the trace's state provider
};
