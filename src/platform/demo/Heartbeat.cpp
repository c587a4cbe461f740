/*
 * Logs a numbered beat on a repeating call and, on every _spawnEvery-th beat, instantiates a
 * template near the object with a delayed destroy. Reflect registers the method under the same
 * name that Start passes to InvokeRepeating, so the two strings must match.
 */
#include "platform/demo/Heartbeat.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace sf {

SF_REGISTER_COMPONENT(Heartbeat);

void Heartbeat::Reflect(Reflector& r) {
    r.Field("_period", _period);
    r.Field("_spawnEvery", _spawnEvery);
    r.Field("_spawnTemplate", _spawnTemplate);
    r.Field("_spawnLifetime", _spawnLifetime);
    r.Field("_spawnRadius", _spawnRadius);
    r.Method("Beat", &Heartbeat::Beat);
}

void Heartbeat::Start() { InvokeRepeating("Beat", _period, _period); }

void Heartbeat::Beat() {
    ++_beats;
    Log::Infof("{}: beat {} at {:.2f} s", Name(), _beats, Time::SceneTime());
    // The positive test comes first because a zero _spawnEvery would divide by zero; with 5, beats
    // 5, 10 and 15 spawn.
    if (_spawnEvery > 0 && _beats % _spawnEvery == 0 && !_spawnTemplate.Empty()) {
        glm::vec3 at = transform().Position() +
                       glm::vec3(Random::Range(-_spawnRadius, _spawnRadius), 0.f, Random::Range(-_spawnRadius, _spawnRadius));
        if (GameObject* go = SceneManager::Instantiate(_spawnTemplate, at)) {
            Log::Infof("{}: spawned {} at ({:.2f}, {:.2f}, {:.2f})", Name(), go->Name(), at.x, at.y, at.z);
            SceneManager::Destroy(go, _spawnLifetime);
        }
    }
}

}  // namespace sf
