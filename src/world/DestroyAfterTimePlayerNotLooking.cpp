/*
 * Runs a plain timer first and then, every frame, a distance test against the player and the point
 * in front of them.
 */
#include "world/DestroyAfterTimePlayerNotLooking.h"

#include "core/GameModel.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

SF_REGISTER_COMPONENT(DestroyAfterTimePlayerNotLooking);

void DestroyAfterTimePlayerNotLooking::Reflect(sf::Reflector& r) {
    r.Field("TimerMax", TimerMax);
    r.Field("_timer", _timer);
}

void DestroyAfterTimePlayerNotLooking::Update() {
    _timer += sf::Time::DeltaTime();
    if (_timer <= TimerMax) return;
    sf::Component* player = GameModel::Player.Get();
    sf::GameObject* front = GameModel::FrontPoint.Get();
    // With either reference gone there is no distance to measure, so the object goes at once.
    if (!player || !front) {
        sf::SceneManager::Destroy(gameObject());
        return;
    }
    glm::vec3 here = transform().Position();
    // Both distances must be exceeded: at 50 m from the player but 55 m from the front point the
    // object stays and is tested again next frame.
    if (glm::distance(here, player->transform().Position()) > PlayerDistance &&
        glm::distance(here, front->transform().Position()) > FrontPointDistance)
        sf::SceneManager::Destroy(gameObject());
}
