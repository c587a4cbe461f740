/*
 * Static front for game code that forwards each call to the running PhysicsSystem, and copes when
 * there is none.
 */
#include "platform/physics/Physics.h"

#include "platform/log/Log.h"
#include "platform/physics/PhysicsSystem.h"

#include <cassert>

namespace sf {
namespace {
// Without an engine this logs and, in builds with asserts, stops; otherwise it returns null, so
// callers must still check.
PhysicsSystem* System(const char* what) {
    auto* sys = PhysicsSystem::Instance();
    if (!sys) {
        Log::Errorf("Physics::{} with no engine running: create an Engine first", what);
        assert(false && "Physics used without an Engine");
    }
    return sys;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask) {
    auto* sys = System("Raycast");
    if (!sys) {
        // Clears the caller's hit so an earlier result cannot pass for this one.
        hit = RaycastHit();
        return false;
    }
    return sys->Raycast(origin, direction, maxDistance, hit, layerMask);
}

glm::vec3 Physics::Gravity() {
    // Asks for the instance directly, so reading gravity before an engine exists is no error.
    auto* sys = PhysicsSystem::Instance();
    return sys ? sys->Gravity() : glm::vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const glm::vec3& g) {
    if (auto* sys = System("SetGravity")) sys->SetGravity(g);
}

void Physics::SyncTransforms() {
    if (auto* sys = System("SyncTransforms")) sys->Sync();
}

}  // namespace sf
