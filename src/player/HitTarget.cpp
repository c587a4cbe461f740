/*
 * Turns the object a shot ray met into the component that takes the damage. The fan search casts
 * its rays from the lowest height upwards and resolves each hit by tag, on the object itself or up
 * its ancestors, until one yields a target.
 */
#include "player/HitTarget.h"

#include "platform/physics/Physics.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/GameObject.h"

HitTarget* HitTarget::On(const sf::GameObject* go) {
    if (!go) return nullptr;
    for (auto& c : go->Components())
        if (auto* t = sf::ComponentCast<HitTarget>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
}

HitTarget* HitTarget::InParents(const sf::GameObject* go) {
    for (; go; go = go->Parent())
        if (auto* t = On(go)) return t;
    return nullptr;
}

HitTarget* HitTarget::InLineOfFire(const glm::vec3& origin, const glm::vec3& forward, int low, int high, float range) {
    HitTarget* target = nullptr;
    // Both ends count, so low -9 and high 7 give up to 17 rays; the first target found ends the
    // loop.
    for (int k = low; k <= high && !target; ++k) {
        sf::RaycastHit hit;
        if (!sf::Physics::Raycast(origin + glm::vec3(0.f, float(k), 0.f), forward, range, hit)) continue;
        const sf::GameObject* go = hit.gameObject();
        if (!go) continue;
        if (go->CompareTag("Enemy")) target = On(go);
        else if (go->CompareTag("EnemyHitZone")) target = InParents(go);
    }
    // A disabled NPC (dying, befriended and switched off) is no target.
    if (auto* c = dynamic_cast<sf::Component*>(target); c && !c->Enabled()) return nullptr;
    return target;
}
