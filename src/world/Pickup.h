#pragma once
// Pickup: what the coin, food, health and weapon pickups share — a trigger volume that reacts
// when a collider walks in (a corpse's limb falling in does not count). Each kind says what the player gets; the pickup's spawner, if it
// has one, is the spawner component of the kind's spawner type on its parent object.

#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"

class Pickup : public sf::Component {
public:
    static inline const char* PLAYER_TAG = "Player";
    /// The layer of corpses' limbs, which touch triggers but take nothing.
    static inline const char* CORPSE_LAYER = "Ragdoll";
    /// Height above the pickup at which its effect appears.
    static constexpr float EFFECT_HEIGHT = 0.5f;

    void OnTriggerEnter(sf::Collider& other) override;

protected:
    /// Whoever walked in; isPlayer when it is the player's object.
    virtual void Take(bool isPlayer) = 0;
    void ShowPickupEffect() const;
    /// The parent's spawner of type S, or null when there is none.
    template <class S>
    S* Spawner() const {
        sf::Transform* parent = transform().Parent();
        return parent ? parent->gameObject()->GetComponent<S>() : nullptr;
    }
    /// Tells the parent's spawner of type S, if any, that its pickup was touched.
    template <class S>
    void EmptySpawner() const {
        if (S* spawner = Spawner<S>()) spawner->StartEmpty();
    }
    /// The zombie player cannot eat or carry a gun: it is shown a tip instead.
    static bool PlayerIsZombie();
    static void ShowZombieTip();
};
