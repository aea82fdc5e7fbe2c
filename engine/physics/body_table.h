#pragma once
// Keeps the Bullet bodies in step with the scene's colliders and rigid bodies. Colliders and
// rigid bodies say when they appear, change, are switched on or off or move to another
// parent; objects say when code moves them; removals arrive one object at a time. Only the
// bodies concerned are rebuilt, at the next Sync, so a world of static geometry that does
// not change costs nothing per frame. A collider belongs to the nearest live RigidBody on its
// object or above it; colliders without one make a body of their own object that stands
// still. Internal to engine/physics.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_body.h"

namespace engine {

class Broadphase;

class BodyTable {
public:
    BodyTable(btDiscreteDynamicsWorld& world, Broadphase& broadphase, ContactTracker& contacts, const uint32_t* layerMasks);
    ~BodyTable();

    // A collider or rigid body was made, changed, switched on or off, or re-parented.
    void Changed(Component& component);
    // Code moved the object; static bodies at it or below follow at the next Sync.
    void Moved(GameObject& object);
    void ObjectRemoved(const GameObject& object);
    void RebuildAll();
    void Sync(const Engine& engine);

    // Bodies that move or carry triggers: the ones a step has to look at.
    const std::vector<PhysicsBody*>& moving() const { return moving_; }
    size_t bodyCount() const { return bodyCount_; }

private:
    // Everything that makes up one body: the colliders that belong to an owner object.
    struct Group {
        Ref<GameObject> owner;
        uint64_t order = 0;  // the owner's scene order, for a rebuild order that repeats
        std::vector<Collider*> colliders;
        std::unique_ptr<PhysicsBody> body;
        bool dirty = false;
    };
    struct TrackedCollider {
        Collider* collider;
        uint64_t ownerKey;
        size_t slot;  // index in the owner group's colliders
    };
    struct TrackedBody {
        RigidBody* body;
        bool live;
    };

    static uint64_t KeyOf(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
    static bool Live(const Component& c);
    void Discover(const Engine& engine);
    void UpdateBody(RigidBody& body);
    void UpdateCollider(Collider& collider);
    GameObject* FindOwner(const Collider& collider) const;
    Group& GroupOf(GameObject& owner);
    void Join(TrackedCollider& t, GameObject& owner);
    void Leave(const TrackedCollider& t);
    void Reassign(GameObject& root);
    void MarkDirty(uint64_t key);
    void MarkDirty(uint64_t key, Group& group);
    void Rebuild(uint64_t key, Group& group);
    void DestroyBody(Group& group);
    void FollowMovedObjects();

    btDiscreteDynamicsWorld& world_;
    Broadphase& broadphase_;
    ContactTracker& contacts_;
    const uint32_t* layerMasks_;
    bool discovered_ = false;
    uint64_t nextSerial_ = 1;
    size_t bodyCount_ = 0;
    std::unordered_map<uint64_t, TrackedCollider> colliders_;  // by collider
    std::unordered_map<uint64_t, TrackedBody> rigidBodies_;    // by rigid body
    std::unordered_map<const GameObject*, RigidBody*> liveBodyOf_;
    std::unordered_map<uint64_t, Group> groups_;  // by owner object
    std::vector<Ref<Component>> changed_;
    std::vector<Ref<GameObject>> moved_;
    std::vector<uint64_t> dirty_;
    PhysicsBody::Setup setup_;
    std::vector<Collider*> parts_;
    std::vector<PhysicsBody*> moving_;
};

}  // namespace engine
