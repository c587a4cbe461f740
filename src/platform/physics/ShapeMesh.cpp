/*
 * Builds closed surfaces by appending to the caller's lists, so several shapes can share one mesh;
 * indices start from the vertices already there. The box and capsule builders list corners without
 * care for winding, because AddOutward turns each triangle away from the shape's centre.
 * CapsuleContains works on the exact capsule, not on the coarse mesh.
 */
#include "platform/physics/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace sf::shapemesh {
namespace {
// Convex shapes only: a triangle whose normal points toward the centre is flipped.
void AddOutward(std::vector<glm::vec3>& v, std::vector<int>& idx, int a, int b, int c, const glm::vec3& centre) {
    glm::vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
    glm::vec3 mid = (v[a] + v[b] + v[c]) / 3.f;
    // Swapping two corners reverses the normal. A triangle without area gives 0 and stays as it
    // is.
    if (glm::dot(n, mid - centre) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
}
}  // namespace

void AppendBox(std::vector<glm::vec3>& v, std::vector<int>& idx, const glm::vec3& pos, const glm::quat& rot,
               const glm::vec3& half) {
    const int base = int(v.size());
    // Each bit of i picks the sign of one axis: corner 5 (x and z set) is at +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        v.push_back(pos + rot * corner);
    }
    // Two triangles per face, by corner bits: x = 1, y = 2, z = 4.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // Corners run around the face, so the cut from the first to the third splits it cleanly: {0,
    // 2, 6, 4}, the -x face, becomes 0-2-6 and 0-6-4.
    for (auto& f : faces) {
        AddOutward(v, idx, base + f[0], base + f[1], base + f[2], pos);
        AddOutward(v, idx, base + f[0], base + f[2], base + f[3], pos);
    }
}

void AppendCapsule(std::vector<glm::vec3>& v, std::vector<int>& idx, const glm::vec3& pos, const glm::quat& rot,
                   float radius, float halfSegment) {
    // Low resolution: 8 segments around, 3 rings per cap; enough for obstacles and debug views.
    const int around = 8, capRings = 3;
    const int base = int(v.size());
    std::vector<int> ringStart;
    auto addRing = [&](float y, float r) {
        ringStart.push_back(int(v.size()));
        for (int i = 0; i < around; ++i) {
            float a = float(i) / around * 6.2831853f;
            v.push_back(pos + rot * glm::vec3(std::cos(a) * r, y, std::sin(a) * r));
        }
    };
    const int bottom = int(v.size());
    v.push_back(pos + rot * glm::vec3(0, -halfSegment - radius, 0));
    // Counts down so that the rings climb from the pole, at 60, 30 and 0 degrees; the later
    // joining of neighbouring rings relies on this order.
    for (int k = capRings - 1; k >= 0; --k) {
        float t = float(k) / capRings * 1.5707963f;
        addRing(-halfSegment - std::sin(t) * radius, std::cos(t) * radius);
    }
    // Starts again at 0 degrees: the two full-width rings bound the straight part, and coincide
    // when halfSegment is 0.
    for (int k = 0; k < capRings; ++k) {
        float t = float(k) / capRings * 1.5707963f;
        addRing(halfSegment + std::sin(t) * radius, std::cos(t) * radius);
    }
    const int top = int(v.size());
    v.push_back(pos + rot * glm::vec3(0, halfSegment + radius, 0));
    (void)base;
    for (int i = 0; i < around; ++i) {
        // The last segment joins back to the first: i = 7 gives j = 0.
        int j = (i + 1) % around;
        AddOutward(v, idx, bottom, ringStart.front() + i, ringStart.front() + j, pos);
        AddOutward(v, idx, top, ringStart.back() + j, ringStart.back() + i, pos);
        // Six rings make five bands, each a quad per segment cut into two triangles.
        for (size_t r = 0; r + 1 < ringStart.size(); ++r) {
            int a = ringStart[r] + i, b = ringStart[r] + j, c = ringStart[r + 1] + j, d = ringStart[r + 1] + i;
            AddOutward(v, idx, a, b, c, pos);
            AddOutward(v, idx, a, c, d, pos);
        }
    }
}

bool CapsuleContains(glm::vec3 p, float radius, float halfSegment) {
    // Takes off the nearest point of the axis segment, which leaves a plain sphere test. With
    // halfSegment 1 and radius 0.5, (0.2, 1.4, 0) becomes (0.2, 0.4, 0), length 0.45: inside.
    // halfSegment must not be negative.
    p.y -= std::max(-halfSegment, std::min(p.y, halfSegment));
    return glm::length(p) <= radius;
}

}  // namespace sf::shapemesh
