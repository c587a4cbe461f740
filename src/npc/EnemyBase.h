#pragma once
// EnemyBase: what every NPC kind shares — health, team, the current target and the friendship
// flag. It turns the engine's lifecycle into overridable steps, applies damage (and starts death
// when health falls below 0) and picks the closest hostile target across all teams. It is also
// what the player's line of fire hurts (HitTarget).

#include "core/GameEnums.h"
#include "player/HitTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <string>

class EnemyBase : public sf::Component, public HitTarget {
    SF_COMPONENT(EnemyBase)
public:
    /// Past this distance (metres) nothing is a candidate target.
    static constexpr float TARGET_SEARCH_DISTANCE = 10000.f;
    /// The sight ray passes through at most this many of the NPC's own colliders.
    static constexpr int MAX_OWN_COLLIDERS = 4;

    void Reflect(sf::Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    virtual void OnEnableOverride() {}
    virtual void OnDisableOverride() {}
    /// Runs after every damage, before the death test.
    virtual void OnGetDamage(bool byPlayer) {}
    /// Runs when damage leaves health below 0.
    virtual void OnDie(bool byPlayer) {}
    virtual void OnStart() {}
    /// Runs the current state's per-frame routine; kinds that do more call this first.
    virtual void OnUpdate();
    virtual void CreateRagdoll() {}

    /// amount is already scaled by the frame time. Health exactly 0 is still alive.
    void GetDamage(float amount, bool byPlayer) override;
    int HitTeam() const override { return Team; }
    ::BloodType HitBloodType() const override { return BloodType; }
    glm::vec3 HitBloodPoint() const override;

    /// The closest hostile NPC or player within TARGET_SEARCH_DISTANCE; ties go to the NPC
    /// listed first, and the player only wins when strictly closer.
    void FindClosestTarget();
    void SetMinDetectDist(float amount) { _minDetectDist = amount; }
    bool IsFriendlyToPlayer() const { return _friendlyToPlayer; }
    float Health() const { return _health; }
    /// Which state routine runs now ("Idle", "Follow", ... or "" before initialisation).
    const std::string& StateName() const { return _stateName; }
    /// Stops the per-frame routine until a state is entered again (the NPC holds still).
    void HoldStill() { _action = nullptr; }
    /// The uniform scale the NPC drew for itself when it started, times its kind's size (1 before that).
    float SizeFactor() const { return _sizeFactor; }
    /// How big its variant kind is against the plain NPC (1 for an NPC of no kind).
    float KindSize() const { return _kindSize; }

    /// The current target's object, or null.
    sf::GameObject* Target() const { return _target.Get(); }
    bool TargetIsPlayer() const { return _targetIsPlayer; }
    EnemyBase* TargetEnemyBase() const { return _targetEnemyBase.Get(); }

    /// Where the player's shots make their impact on this NPC; the NPC's position when empty.
    sf::Ref<sf::GameObject> BloodPoint;
    ::BloodType BloodType = ::BloodType::RedBlood;
    /// 0 zombie, 1 blue, 2 red; set by the template, never by code.
    int Team = 1;

protected:
    /// The stickman player's object, else the zombie player's, else null.
    static sf::GameObject* PlayerObject();
    float DistanceTo(const sf::GameObject* other) const;
    /// Distance to the current target, 0 without one.
    float TargetDistance() const { return _target ? DistanceTo(_target.Get()) : 0.f; }
    /// The sight test of the NPCs that shoot or throw: a ray from 2 m above the NPC toward the
    /// target, against the default layers. The target is seen when the ray hits nothing or the
    /// target itself (with `targetParts`, also any collider below it: body parts, hit zone).
    /// `canSee` gets the result; `timeSeeing` counts the unbroken time seen, drops to 0 when the
    /// view is blocked and keeps its value while there is no target.
    void UpdateSight(bool& canSee, float& timeSeeing, bool targetParts) const;

    /// Sets the NPC's size, the drawn factor times its kind's size: its uniform scale, kept for
    /// its corpse and its reach.
    void SetSizeFactor(float factor);

    /// The current state's per-frame routine; entering a state replaces it.
    std::function<void()> _action;
    std::string _stateName;
    float _sizeFactor = 1.f;
    /// How big the NPC's variant kind is against the plain NPC (a large T-Rex is a large zombie
    /// stickman): every size the NPC draws is scaled by it. Set by the kind's template.
    float _kindSize = 1.f;
    float _health = 1.f;
    /// Pursuit range of the melee and zombie kinds (metres).
    float _minDetectDist = 100.f;
    sf::Ref<sf::GameObject> _target;
    bool _targetIsPlayer = true;
    /// The targeted NPC; only meaningful while _targetIsPlayer is false.
    sf::Ref<EnemyBase> _targetEnemyBase;
    bool _friendlyToPlayer = false;
};
