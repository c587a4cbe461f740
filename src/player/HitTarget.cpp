#include "player/HitTarget.h"

#include "platform/scene/Component.h"

HitTarget* HitTarget::On(const sf::GameObject* go) {
    if (!go) return nullptr;
    for (auto& c : go->Components())
        if (auto* t = dynamic_cast<HitTarget*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
}

HitTarget* HitTarget::InParents(const sf::GameObject* go) {
    for (; go; go = go->Parent())
        if (auto* t = On(go)) return t;
    return nullptr;
}
