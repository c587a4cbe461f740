/*
 * Generates the primitives as plain triangle lists, without an index buffer, so each corner
 * repeats its position with the face's normal. Round solids come from a profile of radius and
 * height turned about Y, while boxes, planes and discs are laid out directly. Corner order matters
 * everywhere, because Tri derives the normal from it. Bounds gives matching extents without
 * building anything.
 */
#include "platform/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

void Tri(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle without area has no normal, and dividing by its length would give invalid
    // numbers, so it is dropped.
    if (len < 1e-9f) return;
    n /= len;
    out.push_back({a, n});
    out.push_back({b, n});
    out.push_back({c, n});
}

void Quad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // The quad is split along a-c, so its corners must go round the outline in order and lie in
    // one plane for both halves to share a normal.
    Tri(out, a, b, c);
    Tri(out, a, c, d);
}

// A surface of revolution about Y from a profile of (radius, height) points, bottom to top.
// Winding is chosen so that faces point outwards in the left-handed world frame.
void Lathe(std::vector<MeshVertex>& out, const std::vector<glm::vec2>& profile, int segments) {
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            float a0 = glm::two_pi<float>() * float(s) / float(segments);
            float a1 = glm::two_pi<float>() * float(s + 1) / float(segments);
            auto at = [&](const glm::vec2& p, float a) { return glm::vec3(p.x * std::sin(a), p.y, p.x * std::cos(a)); };
            glm::vec3 b0 = at(profile[i], a0), b1 = at(profile[i], a1);
            glm::vec3 t0 = at(profile[i + 1], a0), t1 = at(profile[i + 1], a1);
            // On the axis both angles give the same point, so a band that starts or ends there
            // needs one triangle per segment instead of two. The tolerance is needed because the
            // cosine of a quarter turn is not exactly zero in floats.
            if (profile[i].x < 1e-6f) Tri(out, b0, t1, t0);
            else if (profile[i + 1].x < 1e-6f) Tri(out, b0, b1, t0);
            else Quad(out, b0, b1, t1, t0);
        }
    }
}

// Gives steps + 1 points with both ends included; angles are in radians, 0 pointing outwards and a
// quarter turn pointing up. Steps must be above zero, as it divides.
std::vector<glm::vec2> Arc(float cx, float cy, float r, float from, float to, int steps) {
    std::vector<glm::vec2> p;
    for (int i = 0; i <= steps; ++i) {
        float a = from + (to - from) * float(i) / float(steps);
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

}  // namespace

std::vector<MeshVertex> Mesh::Build(Shape shape, int segments) {
    // Fewer than three segments cannot enclose a volume, and the upper limit bounds the vertex
    // count.
    segments = std::clamp(segments, 3, 32);
    std::vector<MeshVertex> out;
    const float h = 0.5f;
    switch (shape) {
        case Shape::Box: {
            glm::vec3 v[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                              {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
            Quad(out, v[0], v[3], v[2], v[1]);  // -Z
            Quad(out, v[4], v[5], v[6], v[7]);  // +Z
            Quad(out, v[0], v[4], v[7], v[3]);  // -X
            Quad(out, v[1], v[2], v[6], v[5]);  // +X
            Quad(out, v[3], v[7], v[6], v[2]);  // +Y
            Quad(out, v[0], v[1], v[5], v[4]);  // -Y
            break;
        }
        case Shape::Sphere: {
            // With 8 segments there are 4 rings: the two end bands give 8 triangles each and the
            // two middle ones 16 each, 48 triangles or 144 vertices in all.
            int rings = std::max(3, segments / 2);
            Lathe(out, Arc(0, 0, h, -glm::half_pi<float>(), glm::half_pi<float>(), rings), segments);
            break;
        }
        case Shape::Capsule: {
            int rings = std::max(2, segments / 4);
            auto bottom = Arc(0, -0.5f, h, -glm::half_pi<float>(), 0, rings);
            auto top = Arc(0, 0.5f, h, 0, glm::half_pi<float>(), rings);
            // Joining the arcs leaves a step from (0.5, -0.5) to (0.5, 0.5) in the profile, and
            // that step becomes the straight wall.
            bottom.insert(bottom.end(), top.begin(), top.end());
            Lathe(out, bottom, segments);
            break;
        }
        case Shape::Cylinder:
            // Starting and ending at radius 0 closes the bottom and top with flat caps.
            Lathe(out, {{0, -1}, {h, -1}, {h, 1}, {0, 1}}, segments);
            break;
        case Shape::Cone:
            Lathe(out, {{0, -h}, {h, -h}, {0, h}}, segments);
            break;
        case Shape::Plane:
            Quad(out, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
            break;
        case Shape::Disc:
            for (int s = 0; s < segments; ++s) {
                float a0 = glm::two_pi<float>() * float(s) / float(segments);
                float a1 = glm::two_pi<float>() * float(s + 1) / float(segments);
                Tri(out, {0, 0, 0}, {h * std::sin(a0), 0, h * std::cos(a0)}, {h * std::sin(a1), 0, h * std::cos(a1)});
            }
            break;
    }
    return out;
}

// These are the extents of the ideal shape whatever the segment count; a coarser mesh stays within
// them.
void Mesh::Bounds(Shape shape, glm::vec3& mn, glm::vec3& mx) {
    switch (shape) {
        case Shape::Capsule:
        case Shape::Cylinder: mn = {-0.5f, -1.f, -0.5f}; mx = {0.5f, 1.f, 0.5f}; break;
        case Shape::Plane:
        case Shape::Disc: mn = {-0.5f, 0.f, -0.5f}; mx = {0.5f, 0.f, 0.5f}; break;
        default: mn = glm::vec3(-0.5f); mx = glm::vec3(0.5f); break;
    }
}

}  // namespace sf
