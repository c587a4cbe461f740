#pragma once
// Bot: the built-in player of --bot runs. It plays only through the controls a person has: it
// looks at the scene (where the player, the NPCs and the pickups are, what is in sight) and at
// the HUD's values (food, weapon), and answers by queueing input for the next frame — the
// "Horizontal" axis to turn, "Vertical" to walk, the HUD's fire and turn buttons pressed by
// name (or the "Fire2"/"Fire3" buttons where no HUD is up). It never calls game code, so a bot
// match exercises exactly the paths a player's match does.
//
// It turns toward the closest hostile NPC in sight and fires once it is lined up; with no
// target it walks, steering away from walls, and heads for food when hungry and for weapon
// pickups while it holds only a pistol. As a zombie it walks right up to the target and bites,
// one press per bite. Inert until switched on.

#include "platform/engine/EngineSystem.h"
#include "platform/scene/Ref.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace sf {
class GameObject;
}

class Bot : public sf::EngineSystem {
public:
    /// The running engine's bot, or null.
    static Bot* Get();

    void SetActive(bool active);
    bool Active() const { return _active; }

    /// After the frame's destroys and loads: decides the input of the next frame.
    void EndFrame() override;

    /// What the bot is up to, for the trace and tests.
    enum class Mode { Idle, Fight, Forage, Wander };
    Mode CurrentMode() const { return _mode; }

    /// HUD elements the bot presses by name when they are on screen.
    static inline const std::string FIRE_BUTTON = "ButtonShoot";
    static inline const std::string TURN_BUTTON = "ButtonTurn";

private:
    /// The closest hostile NPC root in sight of the player, or null.
    sf::GameObject* FindTarget(sf::GameObject& player) const;
    /// The closest pickup in sight range whose name the test accepts, or null.
    sf::GameObject* FindPickup(const glm::vec3& from, const std::function<bool(const std::string&)>& wanted) const;
    /// Axis value that turns the player toward a point; also the signed yaw error in degrees.
    float SteerToward(sf::GameObject& player, const glm::vec3& point, float& yawError) const;
    void SetFire(bool down);
    void TapTurn();
    void LiftTurn();
    void SetMode(Mode mode);
    void ReleaseAll();

    bool _active = false;
    Mode _mode = Mode::Idle;
    bool _firing = false;
    bool _turnHeld = false;
    /// Frames left before another half-turn may be asked for.
    int _turnCooldown = 0;
    /// Frames left of a wall-avoiding turn.
    int _avoidFrames = 0;
    float _avoidDirection = 1.f;
    /// Where the player stood at the last progress check, and frames since.
    glm::vec3 _lastPosition{0.f};
    int _stuckFrames = 0;
    /// Frame of the pistol tapping cycle.
    int _tapFrames = 0;
    std::string _fireVia;  // the UI element pressed to fire, empty when the named button is held
    std::string _turnVia;  // the same for the turn button
};
