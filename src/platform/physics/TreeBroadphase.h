#pragma once
// TreeBroadphase: Bullet's dynamic-tree broadphase, with the box update of a moved object done
// here. Every object that moves out of its tree box is reinserted and looked up against both
// trees for new pairs, a dozen times a frame in a fight; Bullet's own look-up is a general
// tree-against-tree walk. This one walks each tree against the one leaf: the same boxes tested
// with the same comparisons, a child tested before it is stacked, the pairs found in the same
// order (the second child's subtree before the first's, the fixed tree before the moving one),
// so the pair cache — and the order of contacts after it — is exactly Bullet's. Internal to
// physics.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace sf {

class TreeBroadphase : public btDbvtBroadphase {
public:
    /// Bullet's setAabb, step for step, with the look-up for new pairs done by Pair().
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    /// What setAabb does with the unchanged box of an object among the moving: it counts the
    /// call and moves the object to the front of the current stage's list.
    void Touch(btDbvtProxy* proxy) {
        ++m_updates_call;
        Restage(proxy);
    }

private:
    /// Offers the pair cache every leaf of `tree` whose box overlaps `leaf`'s, as Bullet's
    /// collideTTpersistentStack does with its tree collider.
    void Pair(const btDbvt& tree, const btDbvtNode* leaf);
    /// Moves the object to the front of the current stage's list.
    void Restage(btDbvtProxy* proxy) {
        btDbvtProxy*& from = m_stageRoots[proxy->stage];
        if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
        else from = proxy->links[1];
        if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
        proxy->stage = m_stageCurrent;
        btDbvtProxy*& to = m_stageRoots[m_stageCurrent];
        proxy->links[0] = nullptr;
        proxy->links[1] = to;
        if (to) to->links[0] = proxy;
        to = proxy;
    }

    std::vector<const btDbvtNode*> _stack = std::vector<const btDbvtNode*>(128);
};

}  // namespace sf
