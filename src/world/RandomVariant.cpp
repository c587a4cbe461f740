/*
 * On start, one template is drawn by index and instantiated at this object's pose, put under the
 * same parent and given the same name. This object is then destroyed, even when the list was empty
 * or nothing could be made.
 */
#include "world/RandomVariant.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/time/Random.h"

SF_REGISTER_COMPONENT(RandomVariant);

void RandomVariant::Reflect(sf::Reflector& r) { r.Field("_templates", _templates); }

void RandomVariant::Start() {
    sf::GameObject& self = *gameObject();
    if (_templates.empty()) {
        sf::Log::Error("RandomVariant on " + self.Name() + ": no templates to choose from");
    } else {
        // Both ends of the range are included, so three templates draw an index from 0 to 2. A
        // path listed twice holds two indices and has twice the chance of a path listed once.
        const sf::TemplateRef& chosen = _templates[sf::Random::Range(0, int(_templates.size()) - 1)];
        const sf::Transform& t = self.transform();
        _created = sf::SceneManager::Instantiate(chosen, t.Position(), t.Rotation());
        if (_created) {
            if (t.Parent()) _created->transform().SetParent(t.Parent(), true);
            // Whoever named the stand-in (a spawner numbers its NPCs) keeps that name on the real one.
            _created->SetName(self.Name());
        }
    }
    sf::SceneManager::Destroy(&self);
}
