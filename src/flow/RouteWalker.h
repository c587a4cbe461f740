#pragma once
// RouteWalker: how the bot finds its way through a level, as a player who knows the way would.
// It walks routes on the navmesh instead of wandering: to a health pack when hurt, to a weapon
// while it has none better than a pistol (with the ammunition rules on, also to a fresh gun
// close at hand while the one in hand runs low), else to the nearest NPC or the finish,
// whichever the shorter route reaches. Damage zones are holes in the navmesh, so the routes go round them; it
// walks a little way ahead along its route, rounding bends only where the body has room and the
// mesh runs straight on, and backs off from whatever the route did not know of. A goal it cannot
// reach (a shut gate) sends it to the nearest floor button it can reach, or else to a finish it
// can reach; with neither, it walks the route as far as it goes and then straight on (off a
// ledge, say). A spider's lava ball about to burst at its feet is walked out of.
//
// It only answers with a stride — how hard to turn, how fast to walk, whether to turn about —
// which the bot puts through the controls; it never presses anything itself.

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace sf {
class GameObject;
class Transform;
}

class RouteWalker {
public:
    /// One frame's walk: the "Horizontal" and "Vertical" axes, and a half-turn asked for.
    struct Stride {
        float turn = 0.f;
        float walk = 0.f;
        bool turnAbout = false;
    };

    /// Picks the level's goal (twice a second) and walks the navmesh toward it; none without a
    /// navmesh to walk or anything to walk to.
    std::optional<Stride> WalkLevel(const sf::GameObject& player);
    /// A lava ball about to burst within reach: the way out of its blast along the mesh, as a
    /// person steps away from one; none when none threatens.
    std::optional<Stride> DodgeLava(const sf::GameObject& player);
    /// Burning feet off the navmesh stand in a damage zone: the step back onto the nearest
    /// walkable ground; none while the feet are on the mesh.
    std::optional<Stride> OutOfHarm(const sf::GameObject& player);
    /// Steers along the current route; re-plans toward `goal` now and then.
    Stride Follow(const sf::GameObject& player, const glm::vec3& goal);
    /// What the last stride was for: walking the route, backing off an obstacle, stepping out
    /// of a lava ball's blast or out of a damage zone; for the trace.
    enum class Step { Route, BackOff, Dodge, OutOfHarm };
    static const char* StepName(Step step);
    Step LastStep() const { return _step; }
    /// Whether the route planned last reaches its goal.
    bool RouteComplete() const { return _routeComplete; }
    /// What a level goal is.
    enum class GoalKind { Health, Weapon, Npc, Finish, Button };
    static const char* GoalKindName(GoalKind kind);
    /// The level goal chosen last, if any, and what it is.
    std::optional<glm::vec3> Goal() const { return _hasGoal ? std::optional<glm::vec3>(_goal) : std::nullopt; }
    GoalKind CurrentGoalKind() const { return _goalKind; }
    /// True when the hands want a gun (see WantsGun) and one lies a short route away (checked
    /// twice a second).
    bool BetterGunNearby(const glm::vec3& position);
    /// True when the hands want a gun: none, or a pistol; with the ammunition rules on, also a
    /// gun with less than `LOW_AMMO` of its rounds left.
    bool WantsGun() const;
    /// The ammunition rules (the console variable `bot_ammo`, off by default): a spider soaks
    /// up most of a magazine, and a level's next fight met with the pistol it ends on is often
    /// lost, so a gun running low is swapped for a fresh one close at hand (`LOW_AMMO_DETOUR`
    /// of route), one whose full load is worth at least twice what is left.
    void SetAmmoWise(bool on) { _ammoWise = on; }
    static constexpr float LOW_AMMO = 0.3f;
    static constexpr float LOW_AMMO_DETOUR = 20.f;
    /// Pickups the bot says lie under fire it cannot answer are no goal: a health pack there
    /// costs more than it gives. None is by default.
    void SetPickupFilter(std::function<bool(const glm::vec3&)> underFire) { _underFire = std::move(underFire); }

    /// True when a route on the navmesh leads all the way from `from` to `to`.
    static bool Reachable(const glm::vec3& from, const glm::vec3& to);
    /// True when the ground a step and a half behind the player is navmesh at the same level,
    /// with nothing in the way: backing onto it walks neither into lava nor off a ledge.
    static bool SafeToBackAway(const sf::GameObject& player) { return SafeToStep(player, -1.f); }
    /// The same for the ground a step and a half ahead (`way` 1) or behind (`way` -1).
    static bool SafeToStep(const sf::GameObject& player, float way);
    /// True when the body can walk straight from `from` to `to` without meeting anything solid.
    static bool ClearWalk(const glm::vec3& from, const glm::vec3& to);
    /// Axis value that turns toward a point; also the signed yaw error in degrees.
    static float SteerToward(const sf::Transform& t, const glm::vec3& point, float& yawError);
    /// Signed yaw from the facing to a direction, degrees, positive to the right.
    static float YawTo(const sf::Transform& t, const glm::vec3& direction);

    /// Whether the body is getting anywhere: where it stood at the last check, frames since, and
    /// the side the last swerve went to. The bot's wander outside a route keeps the same count,
    /// as one pair of legs would.
    struct Progress {
        glm::vec3 lastPosition{0.f};
        int frames = 0;
        float side = 1.f;
    };
    Progress& Legs() { return _progress; }

    /// The world that blocks sight and steps: everything rays see except characters and
    /// ragdolls, which move and would hide a target behind another one.
    static const uint32_t WORLD_MASK;
    /// Frames between two plans of a route or two choices of a goal.
    static constexpr int REPLAN_FRAMES = 30;

private:
    /// True when the hands hold a gun whose rounds run out: not a pistol, not empty.
    static bool KeepsRounds();
    /// What a fresh gun's full load must be worth for the walk to it: nothing with empty hands
    /// or a pistol, twice what is left in a gun that runs low.
    float LoadToBeat() const;
    /// Metres of route the hands' want of a gun is worth: a pistol's far more than a gun that
    /// still fires.
    float GunDetour(float pistolDetour) const;
    /// The points the pickup filter lets through.
    std::vector<glm::vec3> SafePickups(std::vector<glm::vec3> points) const;
    /// Walks toward a point close by, backwards when it lies behind; in a hurry, never still.
    static Stride StepTo(const sf::GameObject& player, const glm::vec3& point, bool hurry);

    /// The route being walked (navmesh corners), where it leads and frames until the next plan.
    std::vector<glm::vec3> _route;
    glm::vec3 _routeGoal{0.f};
    int _routeFrames = 0;
    bool _routeComplete = false;
    /// The level goal chosen last, and frames until the next choice.
    glm::vec3 _goal{0.f};
    bool _hasGoal = false;
    GoalKind _goalKind = GoalKind::Npc;
    int _goalFrames = 0;
    /// Frames left of backing away from an obstacle on a route.
    int _backFrames = 0;
    Progress _progress;
    Step _step = Step::Route;
    /// The last answer of BetterGunNearby, and frames until it is asked again.
    bool _gunNearby = false;
    int _gunFrames = 0;
    std::function<bool(const glm::vec3&)> _underFire;
    bool _ammoWise = false;
};
