/*
 * Turns a camera's transform and lens fields into view and projection matrices, and the two
 * together into a frustum for visibility tests. Main and AnyCameraSees search the scene afresh on
 * each call and pass over cameras that are not active and enabled.
 */
#include "platform/render/Camera.h"

#include "platform/reflect/Reflector.h"
#include "platform/scene/SceneManager.h"

#include <glm/gtc/matrix_transform.hpp>

namespace sf {

SF_REGISTER_COMPONENT(Camera);

void Camera::Reflect(Reflector& r) {
    r.Field("_fieldOfView", _fieldOfView);
    r.Field("_nearClip", _nearClip);
    r.Field("_farClip", _farClip);
    r.Field("_depth", _depth);
    r.Field("_background", _background);
}

Camera* Camera::Main() {
    Camera* any = nullptr;
    for (Camera* c : SceneManager::FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        // Kept as the fallback only; the search goes on because a tagged camera may still follow.
        if (!any) any = c;
    }
    return any;
}

glm::mat4 Camera::View() const {
    // World is left-handed (Z forward); OpenGL looks down -Z. Mirror Z in view space.
    // Scale the camera's object might carry does not change the view.
    glm::vec3 pos = transform().Position();
    glm::quat rot = transform().Rotation();
    // Moves first, then unrotates: with an unrotated camera at (0, 0, -10) the world origin lands
    // at z = 10, and the flip makes that -10, in front for OpenGL.
    glm::mat4 worldToCamera = glm::mat4_cast(glm::inverse(rot)) * glm::translate(glm::mat4(1.f), -pos);
    glm::mat4 flipZ = glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1));
    return flipZ * worldToCamera;
}

glm::mat4 Camera::Projection(float aspect) const {
    // The projection divides by the aspect, so zero or a negative value is replaced by 1.
    return glm::perspective(glm::radians(_fieldOfView), aspect > 0 ? aspect : 1.f, _nearClip, _farClip);
}

Frustum Camera::ViewFrustum(float aspect) const { return Frustum(Projection(aspect) * View()); }

bool Camera::AnyCameraSees(const glm::vec3& mn, const glm::vec3& mx, float aspect) {
    for (Camera* c : SceneManager::FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled() && c->ViewFrustum(aspect).Intersects(mn, mx)) return true;
    return false;
}

}  // namespace sf
