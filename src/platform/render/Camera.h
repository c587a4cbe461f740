#pragma once
// Camera: a view into the scene. Its far clipping distance also bounds what it "sees" for
// visibility tests, which run the same way headless and in a window.

#include "platform/reflect/FieldCodec.h"
#include "platform/render/Frustum.h"
#include "platform/scene/Component.h"

#include <glm/glm.hpp>

namespace sf {

class Camera : public Component {
    SF_COMPONENT(Camera)
public:
    void Reflect(Reflector& r) override;

    /// The camera that draws the game: the first enabled camera tagged "MainCamera", or else
    /// the first enabled camera. Null when there is none.
    static Camera* Main();

    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    Frustum ViewFrustum(float aspect) const;
    /// Whether a world-space box lies (at least partly) inside any enabled camera's frustum.
    static bool AnyCameraSees(const glm::vec3& boundsMin, const glm::vec3& boundsMax, float aspect);

    float _fieldOfView = 60.f;  ///< vertical, degrees
    float _nearClip = 0.1f;     ///< metres
    float _farClip = 1000.f;    ///< metres
    int _depth = 0;             ///< cameras draw in order of depth, lowest first
    Color _background{0.55f, 0.72f, 0.9f, 1.f};
};

}  // namespace sf
