#pragma once
// DebugDraw: the one place where engine services and game code leave debug shapes (lines, boxes,
// spheres, polygons) for the renderer to show over the scene. Shapes are plain data collected
// for the current frame only: the first shape of a new frame drops the previous frame's.
//
// Each kind of debug view is a switch, registered as a console command ("phys_showColliders 1");
// producers test their switch first, so a run with every view off pays nothing.

#include "platform/reflect/FieldCodec.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sf {

class DebugDraw {
public:
    struct Line {
        glm::vec3 a, b;
        Color color;
    };
    struct Box {
        glm::vec3 center, halfExtents;
        glm::quat rotation;
        Color color;
    };
    struct Sphere {
        glm::vec3 center;
        float radius;
        Color color;
    };
    /// A closed outline (filled when asked), world space.
    struct Polygon {
        std::vector<glm::vec3> points;
        Color color;
        bool filled;
    };

    /// A named on/off switch, registered as the console command `name [0|1]` (no argument
    /// prints the state). Returns the switch, which stays valid for the run.
    static bool& Switch(const std::string& name, const std::string& help);
    /// Whether the named switch exists and is on.
    static bool IsOn(const std::string& name);

    static void AddLine(const glm::vec3& a, const glm::vec3& b, const Color& c);
    static void AddBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, const Color& c);
    static void AddSphere(const glm::vec3& center, float radius, const Color& c);
    static void AddPolygon(std::vector<glm::vec3> points, const Color& c, bool filled = false);

    /// This frame's shapes (empty when nothing was drawn this frame).
    static const std::vector<Line>& Lines();
    static const std::vector<Box>& Boxes();
    static const std::vector<Sphere>& Spheres();
    static const std::vector<Polygon>& Polygons();
    /// Drops every shape (tests, scene changes).
    static void Clear();
};

}  // namespace sf
