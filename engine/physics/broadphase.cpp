#include "engine/physics/broadphase.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

namespace {

// A node as btDbvt makes its own, so that the tree can free and reuse it.
btDbvtNode* NewNode(btDbvtNode* parent) {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    return node;
}

btDbvtNode* NewLeaf(const btDbvtVolume& volume, void* data) {
    btDbvtNode* node = NewNode(nullptr);
    node->volume = volume;
    node->data = data;
    node->childs[1] = nullptr;
    return node;
}

// Bullet's lists of the proxies in each stage.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

struct Leaf {
    btVector3 centre;
    btDbvtNode* node;
};

// Interleaves the low ten bits of x, y and z.
uint32_t MortonCode(uint32_t x, uint32_t y, uint32_t z) {
    auto spread = [](uint32_t v) {
        v &= 0x3ff;
        v = (v | (v << 16)) & 0x030000ff;
        v = (v | (v << 8)) & 0x0300f00f;
        v = (v | (v << 4)) & 0x030c30c3;
        v = (v | (v << 2)) & 0x09249249;
        return v;
    };
    return spread(x) | (spread(y) << 1) | (spread(z) << 2);
}

// Puts the leaves in order along a curve through space, so that neighbours in the list are
// neighbours on the map: a radix sort of their centres' Morton codes, which keeps ties in
// the order given.
void SortAlongCurve(std::vector<Leaf>& leaves) {
    btVector3 lo = leaves[0].centre, hi = lo;
    for (const Leaf& l : leaves) {
        lo.setMin(l.centre);
        hi.setMax(l.centre);
    }
    const btVector3 extent = hi - lo;
    std::vector<std::pair<uint32_t, Leaf>> keyed, sorted(leaves.size());
    keyed.reserve(leaves.size());
    for (const Leaf& l : leaves) {
        uint32_t cell[3];
        for (int axis = 0; axis < 3; ++axis)
            cell[axis] = extent[axis] > 0 ? static_cast<uint32_t>((l.centre[axis] - lo[axis]) / extent[axis] * 1023.f) : 0;
        keyed.push_back({MortonCode(cell[0], cell[1], cell[2]), l});
    }
    for (int shift = 0; shift < 30; shift += 10) {
        std::vector<uint32_t> start(1025, 0);
        for (const auto& k : keyed) ++start[((k.first >> shift) & 0x3ff) + 1];
        for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        for (const auto& k : keyed) sorted[start[(k.first >> shift) & 0x3ff]++] = k;
        keyed.swap(sorted);
    }
    for (size_t i = 0; i < leaves.size(); ++i) leaves[i] = keyed[i].second;
}

// A balanced tree over leaves[begin, end), in order along the curve: each half of the list
// a branch.
btDbvtNode* BuildTopDown(std::vector<Leaf>& leaves, size_t begin, size_t end, btDbvtNode* parent) {
    if (end - begin == 1) {
        leaves[begin].node->parent = parent;
        return leaves[begin].node;
    }
    const size_t mid = begin + (end - begin) / 2;
    btDbvtNode* node = NewNode(parent);
    node->childs[0] = BuildTopDown(leaves, begin, mid, node);
    node->childs[1] = BuildTopDown(leaves, mid, end, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

// Takes the leaves out from under `node`, freeing the nodes between them.
void TakeLeaves(btDbvtNode* node, std::vector<Leaf>& leaves) {
    if (node->isleaf()) {
        leaves.push_back({node->volume.Center(), node});
        return;
    }
    TakeLeaves(node->childs[0], leaves);
    TakeLeaves(node->childs[1], leaves);
    btAlignedFree(node);
}

// Hangs `branch` beside the leaf nearest to it, the way btDbvt inserts a single leaf.
void Attach(btDbvt& tree, btDbvtNode* branch) {
    btDbvtNode* at = tree.m_root;
    while (at->isinternal()) at = at->childs[Select(branch->volume, at->childs[0]->volume, at->childs[1]->volume)];
    btDbvtNode* parent = at->parent;
    btDbvtNode* node = NewNode(parent);
    Merge(branch->volume, at->volume, node->volume);
    node->childs[0] = at;
    node->childs[1] = branch;
    at->parent = node;
    branch->parent = node;
    if (!parent) {
        tree.m_root = node;
        return;
    }
    parent->childs[parent->childs[1] == at ? 1 : 0] = node;
    for (btDbvtNode* up = parent; up && !up->volume.Contain(node->volume); up = up->parent) {
        Merge(up->childs[0]->volume, up->childs[1]->volume, up->volume);
        node = up;
    }
}

// Puts free-standing leaves into `tree` as one balanced branch, or, when they are a good
// part of what the tree will hold, builds the whole tree again (for little more).
void InsertLeaves(btDbvt& tree, std::vector<Leaf> leaves) {
    if (leaves.empty()) return;
    const int added = static_cast<int>(leaves.size());
    if (tree.m_root && added >= tree.m_leaves / 4) {
        TakeLeaves(tree.m_root, leaves);
        tree.m_root = nullptr;
    }
    SortAlongCurve(leaves);
    btDbvtNode* branch = BuildTopDown(leaves, 0, leaves.size(), nullptr);
    if (tree.m_root)
        Attach(tree, branch);
    else
        tree.m_root = branch;
    tree.m_leaves += added;
}

}  // namespace

bool Broadphase::Waiting(const btDbvtProxy& proxy) const {
    const btDbvtNode* leaf = proxy.leaf;
    return !leaf->parent && leaf != m_sets[DYNAMIC_SET].m_root && leaf != m_sets[FIXED_SET].m_root;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    if (!batching_ || !object->isStaticObject() || object->isKinematicObject() || !m_deferedcollide)
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = m_stageCurrent;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = NewLeaf(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
    waiting_.push_back(proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!Waiting(*proxy)) return btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
    // In no tree, so in no pair either.
    std::erase(waiting_, proxy);
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    btAlignedFree(proxy->leaf);
    btAlignedFree(proxy);
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!Waiting(*proxy)) return btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    // The bounds the leaf would have had in the moving tree.
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    btDbvtVolume& volume = proxy->leaf->volume;
    if (!Intersect(volume, aabb)) {
        volume = aabb;
    } else if (!volume.Contain(aabb)) {
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        btVector3 velocity = (proxy->m_aabbMax - proxy->m_aabbMin) / 2 * m_prediction;
        for (int axis = 0; axis < 3; ++axis)
            if (delta[axis] < 0) velocity[axis] = -velocity[axis];
        aabb.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
        aabb.SignedExpand(velocity);
        volume = aabb;
    }
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
}

void Broadphase::EndBatch() {
    batching_ = false;
    std::vector<Leaf> leaves;
    leaves.reserve(waiting_.size());
    for (btDbvtProxy* proxy : waiting_) leaves.push_back({proxy->leaf->volume.Center(), proxy->leaf});
    waiting_.clear();
    InsertLeaves(m_sets[DYNAMIC_SET], std::move(leaves));
}

}  // namespace engine
