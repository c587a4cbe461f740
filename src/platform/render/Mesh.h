#pragma once
// Mesh: the low-poly primitives everything is built from, as flat-shaded triangle lists
// (each face carries its own normal). Unit sizes: box 1 x 1 x 1, sphere and capsule 1 across,
// capsule and cylinder 2 tall, cone 1 tall, plane 1 x 1 on XZ; content scales them.

#include "platform/reflect/FieldCodec.h"

#include <glm/glm.hpp>

#include <vector>

namespace sf {

enum class Shape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Disc };

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

class Mesh {
public:
    /// segments: around the axis (6 to 32); rings follow from it.
    static std::vector<MeshVertex> Build(Shape shape, int segments = 8);
    /// Local bounds of a shape.
    static void Bounds(Shape shape, glm::vec3& min, glm::vec3& max);
};

}  // namespace sf

// Content names the shapes; every file that reads or writes a Shape field sees these names.
SF_ENUM_NAMES(sf::Shape, {"Box", sf::Shape::Box}, {"Sphere", sf::Shape::Sphere}, {"Capsule", sf::Shape::Capsule},
              {"Cylinder", sf::Shape::Cylinder}, {"Cone", sf::Shape::Cone}, {"Plane", sf::Shape::Plane},
              {"Disc", sf::Shape::Disc});
