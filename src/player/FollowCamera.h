#pragma once
// FollowCamera: keeps the player's camera out of walls and rocks. The camera rides on the player
// at the offset and angle its content gives it, looking at the player's head. When level geometry
// stands across the line from the head to that place, or the place lies inside it, the camera
// comes in along its own line of sight to just in front of it (so it still looks at the head),
// and eases back out once the way is clear; backed right up to a wall it would see only the back
// of the player's head, so the player's model is hidden and the camera sees what the player sees; beside a wall it keeps a hand's breadth away so its
// near plane never cuts into the wall. Characters, corpses, pickups, triggers and anything a body
// moves never push it, and a post or beam thinner than the probe is looked past rather than
// jumped in front of.
//
// The camera asks the physics world only just before each physics step, where the world is
// brought up to date anyway: a query elsewhere in the frame would bring it up to date at another
// moment, which reorders Bullet's contacts and so changes how every later fight plays out. The
// probe therefore sees the player as the last frame left it, and looks a frame or two ahead.

#include "platform/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace sf {
class MeshRenderer;
}

class FollowCamera : public sf::Component {
    SF_COMPONENT(FollowCamera)
public:
    void Reflect(sf::Reflector& r) override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    /// Works out how far out the camera may stand; run just before each physics step.
    void Probe();

    /// Metres from the head along the line of sight to the camera now, and with nothing in the way.
    float Distance() const { return _distance; }
    float FullDistance() const { return _fullDistance; }

    /// Half the width of the probe: something narrower than this, a post or a beam, is looked
    /// past rather than jumped in front of.
    float _radius = 0.4f;
    /// Kept between the camera and a wall it stands in front of, along the line of sight.
    float _margin = 0.2f;
    /// Kept between the camera and a wall or ceiling beside it; more than the near plane's half
    /// width, so the near plane stays out of the wall.
    float _clearance = 0.2f;
    /// Seconds in which the way back out is mostly covered once it is clear.
    float _returnTime = 0.25f;
    /// Metres: nearer the head than this the player's model is hidden, and shown again beyond
    /// it (with a little to spare, so that it does not flicker).
    float _hideWithin = 0.9f;

    /// Whether the player's model is hidden now.
    bool PlayerHidden() const { return !_hidden.empty(); }

private:
    struct Pose {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    /// How far along the line of sight the camera may stand with the rider at that pose.
    float ClearDistance(const Pose& rider) const;
    /// Whether what the line of sight meets is wider than the probe both ways (a wall, not a post).
    bool Wide(const glm::vec3& head, const glm::vec3& direction, float reach, const glm::vec3& normal,
              const glm::quat& rotation) const;
    /// How far to move a camera at `place` sideways (and up or down) to keep its clearance.
    glm::vec3 SideClearance(const glm::vec3& place, const glm::quat& rotation) const;
    Pose RiderPose() const;
    /// Hides the rider's renderers, or shows those it hid.
    void HideRider(bool hide);
    /// The rider so many frames on, if it keeps moving as it did over the last frame.
    Pose Ahead(int frames) const;

    /// The object the camera rides on; once it is re-parented (the player died) it stays put.
    sf::Ref<sf::GameObject> _rider;
    bool _following = false;
    glm::vec3 _head{0.f};       ///< in the rider's space: where the camera's line of sight crosses its axis
    glm::vec3 _direction{0.f};  ///< in the rider's space, unit: from the head to the camera
    float _fullDistance = 0.f;  ///< in the rider's space (the rider is not scaled)
    float _distance = -1.f;     ///< below 0 until the first probe
    float _room[3] = {};        ///< how far out the last probe found room, now and one and two frames on
    int _sinceProbe = -1;       ///< late updates since the last probe; below 0 before the first
    glm::vec3 _aside{0.f};      ///< in the rider's space: the step aside the last probe asked for
    std::vector<sf::Ref<sf::MeshRenderer>> _hidden;  ///< the rider's renderers this camera hid
    Pose _seen[2];              ///< the rider as the last two frames left it, the latest first
};
