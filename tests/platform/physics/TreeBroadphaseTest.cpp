#include "platform/physics/TreeBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// Boxes that drift, jump, rest for a while (and so settle among the fixed) and start again,
// over many steps: the same moves through Bullet's broadphase and ours must leave the same
// pairs, in the same order, after every step — contacts are solved in that order.
struct Side {
    explicit Side(btDbvtBroadphase& bp) : broadphase(bp) {}
    btDbvtBroadphase& broadphase;
    std::vector<btBroadphaseProxy*> proxies;

    std::vector<std::pair<int, int>> Pairs() {
        std::vector<std::pair<int, int>> out;
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
        return out;
    }
};

TEST(TreeBroadphaseTest, FindsBulletsPairsInBulletsOrderAsBoxesMove) {
    btDbvtBroadphase bullet;
    sf::TreeBroadphase ours;
    Side a(bullet), b(ours);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-6.f, 6.f), size(0.2f, 1.5f), step(-0.15f, 0.15f);
    std::uniform_int_distribution<int> what(0, 19);
    std::vector<btVector3> mins, maxs;
    for (int i = 0; i < 60; ++i) {
        const btVector3 lo(place(rng), place(rng) * 0.3f, place(rng));
        const btVector3 hi = lo + btVector3(size(rng), size(rng), size(rng));
        mins.push_back(lo);
        maxs.push_back(hi);
        for (Side* r : {&a, &b})
            r->proxies.push_back(r->broadphase.createProxy(lo, hi, 0, nullptr, -1, -1, nullptr));
    }
    for (int s = 0; s < 120; ++s) {
        for (size_t i = 0; i < mins.size(); ++i) {
            const int w = what(rng);
            btVector3 move(0, 0, 0);
            if (w < 8) move = btVector3(step(rng), step(rng), step(rng));          // drifts
            else if (w == 8) move = btVector3(place(rng), 0, place(rng)) - mins[i];  // jumps
            else if (w < 12) continue;                                             // not bounded this step
            // Otherwise bounded where it stands: the box is unchanged.
            mins[i] += move;
            maxs[i] += move;
            for (Side* r : {&a, &b}) r->broadphase.setAabb(r->proxies[i], mins[i], maxs[i], nullptr);
        }
        for (Side* r : {&a, &b}) r->broadphase.calculateOverlappingPairs(nullptr);
        ASSERT_EQ(a.Pairs(), b.Pairs()) << "after step " << s;
    }
    EXPECT_FALSE(a.Pairs().empty());
    for (Side* r : {&a, &b})
        for (btBroadphaseProxy* p : r->proxies) r->broadphase.destroyProxy(p, nullptr);
}

}  // namespace
