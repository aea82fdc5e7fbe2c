#pragma once
// Bullet's tree broadphase, able to take a whole map at once. Its trees grow one leaf at a
// time, each leaf going down to the nearest one; leaves that arrive in the order a scene
// lists its props (row after row) make a tree as deep as the list is long, so adding a map
// one leaf at a time costs the square of its size. Here objects that stand still and are
// added between BeginBatch and EndBatch wait outside the tree and go in together at
// EndBatch, as one balanced branch. Everything else is Bullet's: the objects' ids, the tree
// they join, their bounds, the lists of what moved. Bullet's own later move of still objects
// into its tree of fixed objects is left as it is: the shape of that tree decides the order
// in which pairs are found, and so the order of contacts in the solver, which changes how
// cars drive. Internal to engine/physics.
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

class Broadphase : public btDbvtBroadphase {
public:
    void BeginBatch() { batching_ = true; }
    void EndBatch();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    bool Waiting(const btDbvtProxy& proxy) const;

    bool batching_ = false;
    std::vector<btDbvtProxy*> waiting_;  // their leaves in no tree yet
};

}  // namespace engine
