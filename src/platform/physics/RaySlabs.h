#pragma once
// RaySlabs: whether a ray (or a box swept along one) enters a broadphase box before a given
// distance along it and leaves it after its start: Bullet's slab test (btRayAabb2) on the three
// axes at once. The same differences and products, and where a slab is entered is the nearer of
// its two crossings, as the sign of the direction picks it there; so every box gets Bullet's
// answer, for half the instructions, in the walks of the broadphase that rays and sweeps make.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btVector3.h>

#include <vector>
#include <xmmintrin.h>

namespace sf {

class RaySlabs {
public:
    /// A ray from `from` whose direction has the per-axis inverse `inverse` (as Bullet keeps
    /// it: a large value for an axis the ray does not move along).
    RaySlabs(const btVector3& from, const btVector3& inverse) : _from(Lanes(from)), _inverse(Lanes(inverse)) {}
    /// A box from `boxMin` to `boxMax` about a point swept along the ray: a box is met where the
    /// ray meets it grown by the swept box, as Bullet grows it (its minimum less the swept box's
    /// maximum, its maximum less the swept box's minimum).
    RaySlabs(const btVector3& from, const btVector3& inverse, const btVector3& boxMin, const btVector3& boxMax)
        : _from(Lanes(from)), _inverse(Lanes(inverse)), _sweptMin(Lanes(boxMin)), _sweptMax(Lanes(boxMax)) {}

    bool Enters(const btDbvtAabbMm& box, btScalar reach) const {
        return Crosses(_mm_loadu_ps(&box.Mins()[0]), _mm_loadu_ps(&box.Maxs()[0]), reach);
    }
    bool SweptEnters(const btDbvtAabbMm& box, btScalar reach) const {
        return Crosses(_mm_sub_ps(_mm_loadu_ps(&box.Mins()[0]), _sweptMax), _mm_sub_ps(_mm_loadu_ps(&box.Maxs()[0]), _sweptMin),
                       reach);
    }

private:
    static __m128 Lanes(const btVector3& v) { return _mm_setr_ps(v.x(), v.y(), v.z(), 0.f); }
    bool Crosses(__m128 mins, __m128 maxs, btScalar reach) const {
        const __m128 low = _mm_mul_ps(_mm_sub_ps(mins, _from), _inverse);
        const __m128 high = _mm_mul_ps(_mm_sub_ps(maxs, _from), _inverse);
        // Only the first three lanes count: the fourth of a box is not kept.
        const __m128 in = _mm_min_ps(low, high), out = _mm_max_ps(low, high);
        const float enter = _mm_cvtss_f32(_mm_max_ss(in, _mm_max_ss(_mm_shuffle_ps(in, in, 1), _mm_shuffle_ps(in, in, 2))));
        const float leave = _mm_cvtss_f32(_mm_min_ss(out, _mm_min_ss(_mm_shuffle_ps(out, out, 1), _mm_shuffle_ps(out, out, 2))));
        return enter <= leave && enter < reach && leave > 0;
    }

    __m128 _from, _inverse;
    __m128 _sweptMin = _mm_setzero_ps(), _sweptMax = _mm_setzero_ps();
};

/// Walks both trees of the broadphase as Bullet's ray and sweep tests do (btDbvt::rayTestInternal):
/// depth first, the second child before the first, the moving set before the fixed one, going
/// into every box `enters` accepts and handing each leaf so reached to `leaf`.
template <class Enters, class Leaf> void WalkBroadphase(const btDbvtBroadphase& broadphase, Enters enters, Leaf leaf) {
    static std::vector<const btDbvtNode*> stack(128);
    const btDbvtNode** nodes = stack.data();
    // Kept here: `leaf` may do anything, so the vector's own size would be read again each time.
    size_t room = stack.size();
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        size_t depth = 0;
        nodes[depth++] = tree.m_root;
        do {
            const btDbvtNode* node = nodes[--depth];
            if (!enters(node->volume)) continue;
            if (node->isinternal()) {
                if (depth + 2 > room) {
                    stack.resize(room * 2);
                    nodes = stack.data();
                    room = stack.size();
                }
                nodes[depth++] = node->childs[0];
                nodes[depth++] = node->childs[1];
                continue;
            }
            leaf(*static_cast<btCollisionObject*>(static_cast<const btBroadphaseProxy*>(node->data)->m_clientObject));
        } while (depth);
    }
}

}  // namespace sf
