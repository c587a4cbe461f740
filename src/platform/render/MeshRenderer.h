#pragma once
// MeshRenderer: draws its object as one low-poly primitive in a flat colour. Its world bounds
// serve culling and the "seen by a camera" test, the same headless and in a window.

#include "platform/content/AssetRef.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace sf {

class MeshRenderer : public Component {
    SF_COMPONENT(MeshRenderer)
public:
    void Reflect(Reflector& r) override;
    void Awake() override;

    /// Takes the material's look (colour, lighting); false with an error line when it is unknown.
    bool SetMaterial(const std::string& name);
    void SetMaterial(const std::shared_ptr<const Material>& m);
    const std::string& MaterialName() const { return _material.name; }

    /// Axis-aligned world bounds.
    void WorldBounds(glm::vec3& min, glm::vec3& max) const;
    /// Inside the view of an enabled camera (up to its far clipping distance).
    bool IsVisible() const;

    Shape _shape = Shape::Box;
    Color _color;
    AssetRef<Material> _material;  ///< when set, its colour replaces _color
    bool _unlit = false;           ///< not shaded by light (flashes, glows)
    int _segments = 8;        ///< around the axis, 3..32
    bool _castShadow = false; ///< a soft blob on the ground below
    bool _visible = true;     ///< switched off by animations or code to hide it
};

}  // namespace sf
