/*
 * Holds the look and shape of a drawn primitive and works out where it is in the world. A
 * material's colour and lighting are copied into the component's own fields, so later writes to
 * those fields change this object alone. Visibility passes the world box to the cameras, using the
 * aspect from the render settings.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace sf {

SF_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Reflect(Reflector& r) {
    r.Field("_shape", _shape);
    r.Field("_color", _color);
    r.Field("_material", _material);
    r.Field("_unlit", _unlit);
    r.Field("_segments", _segments);
    r.Field("_castShadow", _castShadow);
    r.Field("_visible", _visible);
}

void MeshRenderer::Awake() {
    // A material named in content overrides the _color and _unlit set beside it.
    if (!_material.Empty()) SetMaterial(_material.name);
}

bool MeshRenderer::SetMaterial(const std::string& name) {
    try {
        SetMaterial(Material::Load(name));
        return true;
    } catch (const std::exception& e) {
        // A failed load is logged and the previous look stays untouched.
        Log::Error(e.what());
        return false;
    }
}

void MeshRenderer::SetMaterial(const std::shared_ptr<const Material>& m) {
    if (!m) return;
    _material.name = m->name;
    _color = m->color;
    _unlit = m->unlit;
}

void MeshRenderer::WorldBounds(glm::vec3& mn, glm::vec3& mx) const {
    glm::vec3 lmin, lmax;
    Mesh::Bounds(_shape, lmin, lmax);
    const glm::mat4& m = transform().LocalToWorld();
    mn = glm::vec3(1e30f);
    mx = glm::vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 5 takes the largest x and z with the smallest y. All
        // eight are needed since rotation can make any of them extreme; a unit box turned 45
        // degrees about Y becomes about 1.41 wide.
        glm::vec3 c((i & 1) ? lmax.x : lmin.x, (i & 2) ? lmax.y : lmin.y, (i & 4) ? lmax.z : lmin.z);
        glm::vec3 w = glm::vec3(m * glm::vec4(c, 1));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
}

bool MeshRenderer::IsVisible() const {
    if (!_visible || !IsActiveAndEnabled()) return false;
    glm::vec3 mn, mx;
    WorldBounds(mn, mx);
    return Camera::AnyCameraSees(mn, mx, RenderSettings::Aspect());
}

}  // namespace sf
