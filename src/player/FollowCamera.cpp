#include "player/FollowCamera.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflector.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

SF_REGISTER_COMPONENT(FollowCamera);

namespace {

// Level geometry only: characters (8) and corpses (9) stand in the view, not in the camera's way.
// Metres a second: the slowest the camera goes back out.
constexpr float MIN_RETURN_SPEED = 1.f;

const uint32_t LEVEL_MASK = sf::Physics::DefaultRaycastLayers & ~(1u << 8) & ~(1u << 9);

// How far a ray goes before it meets a static collider, at most length. Anything a body moves
// (a thrown crate, a lava ball) is passed through: a ray that starts inside a collider does not
// meet it, so the ray goes on from just inside.
float StaticHit(glm::vec3 origin, const glm::vec3& direction, float length) {
    float travelled = 0.f;
    for (int passes = 0; passes < 8 && travelled < length; ++passes) {
        sf::RaycastHit hit;
        if (!sf::Physics::Raycast(origin, direction, length - travelled, hit, LEVEL_MASK)) break;
        if (!hit.collider() || !hit.collider()->IsMovingBody()) return travelled + hit.Distance;
        const float step = hit.Distance + 0.01f;
        travelled += step;
        origin += direction * step;
    }
    return length;
}

}  // namespace

void FollowCamera::Reflect(sf::Reflector& r) {
    r.Field("_radius", _radius);
    r.Field("_margin", _margin);
    r.Field("_clearance", _clearance);
    r.Field("_returnTime", _returnTime);
}

void FollowCamera::Start() {
    _rider = gameObject()->Parent();
    if (!_rider) return;
    // The camera looks at the point where its line of sight passes over the rider's feet-to-head
    // axis; coming in along that line keeps the same view of the player, only closer.
    const glm::vec3 place = transform().LocalPosition();
    const glm::vec3 forward = transform().LocalRotation() * glm::vec3(0.f, 0.f, 1.f);
    const float flat = forward.x * forward.x + forward.z * forward.z;
    if (flat < 1e-4f) return;  // looking straight down or up: nothing to come in along
    const float along = -(place.x * forward.x + place.z * forward.z) / flat;
    if (along <= 0.f) return;  // looking away from the rider
    _head = place + forward * along;
    _fullDistance = along;
    _direction = -forward;
    _distance = -1.f;
    _following = true;
}

float FollowCamera::ClearDistance(const glm::vec3& head, const glm::vec3& direction, float full,
                                  const glm::quat& rotation) const {
    const float reach = full + _margin;
    const float hit = StaticHit(head, direction, reach);
    if (hit >= reach) return full;
    // A wall just behind the camera's place: come in by as much as it is near, so that walking
    // back towards a wall brings the camera in smoothly.
    if (hit >= full) return hit - _margin;
    // The place itself lies inside the thing the line enters: nothing between them on the way
    // back (rays meet no back faces, and none starting inside a collider).
    const glm::vec3 place = head + direction * full;
    const bool inside = StaticHit(place, -direction, full - hit) >= full - hit;
    if (!inside && !Wide(head, direction, reach, rotation)) return full;
    return std::max(hit - _margin, 0.f);
}

bool FollowCamera::Wide(const glm::vec3& head, const glm::vec3& direction, float reach, const glm::quat& rotation) const {
    // Rays beside the line of sight, to either side and above and below it: a wall across the
    // way blocks one of each pair, a post only those above and below, a beam only those beside.
    // Each starts short of a wall the head stands against, so that it still meets the wall.
    auto blocked = [&](const glm::vec3& side) {
        const float room = StaticHit(head, side, _radius);
        return StaticHit(head + side * std::max(room - 0.02f, 0.f), direction, reach) < reach;
    };
    const glm::vec3 right = rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 up = rotation * glm::vec3(0.f, 1.f, 0.f);
    return (blocked(right) || blocked(-right)) && (blocked(up) || blocked(-up));
}

glm::vec3 FollowCamera::SideClearance(const glm::vec3& place, const glm::quat& rotation) const {
    glm::vec3 push(0.f);
    for (const glm::vec3& axis : {rotation * glm::vec3(1.f, 0.f, 0.f), rotation * glm::vec3(0.f, 1.f, 0.f)}) {
        push -= axis * (_clearance - StaticHit(place, axis, _clearance));
        push += axis * (_clearance - StaticHit(place, -axis, _clearance));
    }
    return push;
}

void FollowCamera::LateUpdate() {
    if (!_following) return;
    sf::GameObject* rider = _rider.Get();
    if (!rider || gameObject()->Parent() != rider) {
        _following = false;  // left behind where the player fell
        return;
    }
    const sf::Transform& base = rider->transform();
    const glm::vec3 head = base.TransformPoint(_head);
    const glm::vec3 toPlace = base.TransformPoint(_head + _direction * _fullDistance) - head;
    const float full = glm::length(toPlace);
    if (full < 1e-4f) return;
    const glm::vec3 direction = toPlace / full;
    const glm::quat rotation = base.Rotation() * transform().LocalRotation();

    const float wanted = ClearDistance(head, direction, full, rotation);
    if (_distance < 0.f || wanted <= _distance) {
        _distance = wanted;  // in at once: never a frame behind the wall
    } else {
        // Mostly a fraction of the way each frame, and never slower than a walk, so that it
        // arrives instead of creeping up on the last centimetres.
        const float dt = sf::Time::DeltaTime();
        const float keep = _returnTime > 0.f ? std::exp(-dt / _returnTime) : 0.f;
        _distance = std::min(wanted, std::max(wanted - (wanted - _distance) * keep, _distance + MIN_RETURN_SPEED * dt));
    }
    const glm::vec3 push = SideClearance(head + direction * _distance, rotation);
    glm::vec3 local = _head + _direction * (_fullDistance * _distance / full);
    if (push != glm::vec3(0.f)) local += glm::vec3(base.WorldToLocal() * glm::vec4(push, 0.f));
    transform().SetLocalPosition(local);
}
