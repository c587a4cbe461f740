#include "platform/physics/TreeBroadphase.h"

#include <xmmintrin.h>

namespace sf {

namespace {
// Bullet's Intersect of two tree boxes: each minimum at most the other's maximum on all three
// axes (a NaN compares false either way, so a box with one meets nothing). The fourth lane of a
// box is not kept.
struct Box {
    explicit Box(const btDbvtAabbMm& b) : mins(_mm_loadu_ps(&b.Mins()[0])), maxs(_mm_loadu_ps(&b.Maxs()[0])) {}
    bool Meets(const btDbvtAabbMm& b) const {
        const __m128 low = _mm_cmple_ps(_mm_loadu_ps(&b.Mins()[0]), maxs);
        const __m128 high = _mm_cmple_ps(mins, _mm_loadu_ps(&b.Maxs()[0]));
        return (_mm_movemask_ps(_mm_and_ps(low, high)) & 7) == 7;
    }
    __m128 mins, maxs;
};

bool Meet(const btDbvtAabbMm& a, const btDbvtAabbMm& b) { return Box(a).Meets(b); }
}  // namespace

void TreeBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher*) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool collide = false;
    if (proxy->stage == STAGECOUNT) {
        // Among the fixed: it moves to the moving set.
        m_sets[FIXED_SET].remove(proxy->leaf);
        proxy->leaf = m_sets[DYNAMIC_SET].insert(aabb, proxy);
        collide = true;
    } else {
        ++m_updates_call;
        if (Meet(proxy->leaf->volume, aabb)) {
            // Moved: its leaf is refitted only when the box leaves the leaf's margin.
            const btVector3 delta = aabbMin - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            if (m_sets[DYNAMIC_SET].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                ++m_updates_done;
                collide = true;
            }
        } else {
            // Teleported.
            m_sets[DYNAMIC_SET].update(proxy->leaf, aabb);
            ++m_updates_done;
            collide = true;
        }
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    Restage(proxy);
    if (collide) {
        m_needcleanup = true;
        if (!m_deferedcollide) {
            Pair(m_sets[FIXED_SET], proxy->leaf);
            Pair(m_sets[DYNAMIC_SET], proxy->leaf);
        }
    }
}

void TreeBroadphase::Pair(const btDbvt& tree, const btDbvtNode* leaf) {
    const btDbvtNode* node = tree.m_root;
    const Box box(leaf->volume);
    // A box is tested before the walk goes into it: the leaf itself (in the moving tree) is no
    // pair, and a subtree whose box misses the leaf's holds none. Of two children the walk goes
    // on into the second and stacks the first for later.
    const auto meets = [&](const btDbvtNode* n) { return n != leaf && box.Meets(n->volume); };
    if (!node || !meets(node)) return;
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    const btDbvtNode** nodes = _stack.data();
    size_t depth = 0, room = _stack.size();
    for (;;) {
        if (node->isinternal()) {
            const btDbvtNode* first = node->childs[0];
            const btDbvtNode* second = node->childs[1];
            const bool intoFirst = meets(first);
            if (meets(second)) {
                if (intoFirst) {
                    if (depth == room) {
                        _stack.resize(room *= 2);
                        nodes = _stack.data();
                    }
                    nodes[depth++] = first;
                }
                node = second;
                continue;
            }
            if (intoFirst) {
                node = first;
                continue;
            }
        } else {
            m_paircache->addOverlappingPair(static_cast<btBroadphaseProxy*>(node->data), proxy);
            ++m_newpairs;
        }
        if (!depth) return;
        node = nodes[--depth];
    }
}

}  // namespace sf
