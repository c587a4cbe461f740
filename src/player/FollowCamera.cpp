#include "player/FollowCamera.h"

#include "platform/engine/EngineSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Reflector.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

SF_REGISTER_COMPONENT(FollowCamera);

namespace {

// Metres a second: the slowest the camera goes back out.
constexpr float MIN_RETURN_SPEED = 1.f;

// The most one frame's walking or turning carries over into the next probe: metres, and the
// cosine of half of 60 degrees.
constexpr float MAX_STRIDE = 1.f;
constexpr float MAX_TURN_COS_HALF = 0.866f;

// Faces whose normals are nearer than 60 degrees are taken for one surface.
constexpr float SAME_FACE_COS = 0.5f;

// Level geometry only: characters (8) and corpses (9) stand in the view, not in the camera's way.
const uint32_t LEVEL_MASK = sf::Physics::DefaultRaycastLayers & ~(1u << 8) & ~(1u << 9);

// How far a ray goes before it meets a static collider, at most length. Anything a body moves
// (a thrown crate, a lava ball) is passed through: a ray that starts inside a collider does not
// meet it, so the ray goes on from just inside.
float StaticHit(glm::vec3 origin, const glm::vec3& direction, float length, glm::vec3* normal = nullptr) {
    float travelled = 0.f;
    for (int passes = 0; passes < 8 && travelled < length; ++passes) {
        sf::RaycastHit hit;
        if (!sf::Physics::Raycast(origin, direction, length - travelled, hit, LEVEL_MASK)) break;
        if (!hit.collider() || !hit.collider()->IsMovingBody()) {
            if (normal) *normal = hit.Normal;
            return travelled + hit.Distance;
        }
        const float step = hit.Distance + 0.01f;
        travelled += step;
        origin += direction * step;
    }
    return length;
}

// Runs the cameras' probes after every FixedUpdate of a step and before the physics step itself,
// whose own bringing up to date of the world then finds nothing left to do.
class FollowCameraProbes : public sf::EngineSystem {
public:
    int Order() const override { return -1; }
    void FixedStep(float) override {
        for (FollowCamera* camera : sf::SceneManager::FindObjectsOfType<FollowCamera>())
            if (camera->IsActiveAndEnabled()) camera->Probe();
    }
};
SF_REGISTER_SYSTEM(FollowCameraProbes);

}  // namespace

void FollowCamera::Reflect(sf::Reflector& r) {
    r.Field("_radius", _radius);
    r.Field("_margin", _margin);
    r.Field("_clearance", _clearance);
    r.Field("_returnTime", _returnTime);
    r.Field("_hideWithin", _hideWithin);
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
    _seen[0] = _seen[1] = RiderPose();
    _following = true;
}

FollowCamera::Pose FollowCamera::RiderPose() const {
    const sf::Transform& t = _rider->transform();
    return {t.Position(), t.Rotation()};
}

float FollowCamera::ClearDistance(const Pose& rider) const {
    const glm::vec3 head = rider.position + rider.rotation * _head;
    const glm::vec3 direction = rider.rotation * _direction;
    const float full = _fullDistance;
    const float reach = full + _margin;
    glm::vec3 normal(0.f);
    const float hit = StaticHit(head, direction, reach, &normal);
    if (hit >= reach) return full;
    // A wall just behind the camera's place: come in by as much as it is near, so that walking
    // back towards a wall brings the camera in smoothly.
    if (hit >= full) return hit - _margin;
    // The place itself lies inside the thing the line enters: nothing between them on the way
    // back (rays meet no back faces, and none starting inside a collider).
    const glm::vec3 place = head + direction * full;
    const bool inside = StaticHit(place, -direction, full - hit) >= full - hit;
    if (!inside && !Wide(head, direction, reach, normal, rider.rotation * transform().LocalRotation())) return full;
    return std::max(hit - _margin, 0.f);
}

bool FollowCamera::Wide(const glm::vec3& head, const glm::vec3& direction, float reach, const glm::vec3& normal,
                        const glm::quat& rotation) const {
    // Rays beside the line of sight, to either side and above and below it: a wall across the
    // way blocks one of each pair, a post only those above and below, a beam only those beside.
    // Only a face turned the way of the one the line met counts, so that a post standing before
    // a wall is not taken for part of the wall. Each starts short of a wall the head stands
    // against, so that it still meets the wall.
    auto blocked = [&](const glm::vec3& side) {
        const float room = StaticHit(head, side, _radius);
        glm::vec3 faces(0.f);
        return StaticHit(head + side * std::max(room - 0.02f, 0.f), direction, reach, &faces) < reach &&
               glm::dot(faces, normal) > SAME_FACE_COS;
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

FollowCamera::Pose FollowCamera::Ahead(int frames) const {
    // A jump (a restart, a teleport) is no motion to go on with.
    if (glm::distance(_seen[0].position, _seen[1].position) > MAX_STRIDE ||
        std::abs(glm::dot(_seen[0].rotation, _seen[1].rotation)) < MAX_TURN_COS_HALF)
        frames = 0;
    Pose pose = RiderPose();
    const glm::vec3 stride = _seen[0].position - _seen[1].position;
    const glm::quat turn = _seen[0].rotation * glm::inverse(_seen[1].rotation);
    for (int i = 0; i < frames; ++i) {
        pose.position += stride;
        pose.rotation = glm::normalize(turn * pose.rotation);
    }
    return pose;
}

void FollowCamera::Probe() {
    if (!_following || !_rider || gameObject()->Parent() != _rider.Get()) return;
    // The player moves after this, in the frame's late update, and a frame may pass with no
    // physics step: find the room where it stands now and where it will stand one and two
    // frames on if it keeps moving as it did over the last frame.
    const Pose poses[] = {Ahead(0), Ahead(1), Ahead(2)};
    for (int k = 0; k < 3; ++k) _room[k] = ClearDistance(poses[k]);
    _sinceProbe = 0;
    // Beside a wall, the step aside the pose of the next frame asks for, in the rider's frame.
    const float distance = _distance < 0.f ? std::min(_room[0], _room[1]) : std::min({_distance, _room[0], _room[1]});
    const Pose& next = poses[1];
    const glm::vec3 push =
        SideClearance(next.position + next.rotation * (_head + _direction * distance), next.rotation * transform().LocalRotation());
    _aside = glm::inverse(next.rotation) * push;
}

void FollowCamera::LateUpdate() {
    if (!_following) return;
    if (!_rider || gameObject()->Parent() != _rider.Get()) {
        _following = false;  // left behind where the player fell
        HideRider(false);
        return;
    }
    _seen[1] = _seen[0];
    _seen[0] = RiderPose();
    // The room the last probe found for this frame: the next pose's in the frame of the probe,
    // the one after in a frame with no physics step (each with the one before, should the
    // player have stopped).
    if (_sinceProbe >= 0) {
        _sinceProbe = std::min(_sinceProbe + 1, 2);
        const float room = std::min(_room[_sinceProbe - 1], _room[_sinceProbe]);
        if (_distance < 0.f || room <= _distance) {
            _distance = room;  // in at once: never a frame behind the wall
        } else {
            // Back out mostly a fraction of the way each frame, and never slower than a walk, so
            // that it arrives instead of creeping up on the last centimetres.
            const float dt = sf::Time::DeltaTime();
            const float keep = _returnTime > 0.f ? std::exp(-dt / _returnTime) : 0.f;
            _distance = std::min(room, std::max(room - (room - _distance) * keep, _distance + MIN_RETURN_SPEED * dt));
        }
    }
    if (_distance >= 0.f) transform().SetLocalPosition(_head + _direction * _distance + _aside);
    // Drawing only: nothing in the game asks whether the player's own model is seen.
    if (_distance >= 0.f) {
        if (!PlayerHidden() && _distance < _hideWithin) HideRider(true);
        else if (PlayerHidden() && _distance > _hideWithin + 0.2f) HideRider(false);
    }
}

void FollowCamera::OnDisable() { HideRider(false); }

void FollowCamera::HideRider(bool hide) {
    if (!hide) {
        for (auto& r : _hidden)
            if (r) r->_visible = true;
        _hidden.clear();
        return;
    }
    if (!_rider || PlayerHidden()) return;
    std::vector<sf::MeshRenderer*> renderers;
    _rider->GetComponentsInChildren(renderers, true);
    for (sf::MeshRenderer* r : renderers)
        if (r->_visible) {
            r->_visible = false;
            _hidden.emplace_back(r);
        }
}
