#pragma once
// PracticeDummy: a stand-in target for trying weapons before the NPCs arrive — it stands where it
// is put, never dies, and adds up the damage the player's line of fire deals it, with a log line
// for every full health bar taken.

#include "player/HitTarget.h"
#include "platform/scene/Component.h"

class PracticeDummy : public sf::Component, public HitTarget {
    SF_COMPONENT(PracticeDummy)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;

    void GetDamage(float amount, bool byPlayer) override;
    int HitTeam() const override { return Team; }
    BloodType HitBloodType() const override { return _bloodType; }
    glm::vec3 HitBloodPoint() const override;

    /// 0 zombie, 1 blue, 2 red: zombies take a third of the player's damage.
    int Team = 2;
    BloodType _bloodType = BloodType::RedBlood;
    /// Where impacts appear; the dummy's own position when empty.
    sf::Ref<sf::GameObject> _bloodPoint;

    /// Health bars taken so far, and in how many hits.
    float DamageTaken = 0.f;
    int Hits = 0;
    float DamageByPlayer = 0.f;
};
