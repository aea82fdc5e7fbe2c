#pragma once
// Keeps the Bullet bodies in step with the scene's colliders and rigid bodies: finds new
// ones, notices changed fields, objects switched on or off and removals, and rebuilds the
// bodies concerned. A collider belongs to the nearest live RigidBody on its object or
// above it; colliders without one make a body of their own object that stands still.
// Internal to engine/physics.
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/physics/physics_body.h"

namespace engine {

class BodyTable {
public:
    BodyTable(btDiscreteDynamicsWorld& world, ContactTracker& contacts, const uint32_t* layerMasks);
    ~BodyTable();

    void Sync(const Engine& engine);
    void ObjectRemoved(const GameObject& object);
    void RebuildAll();
    // Bodies in the order they were made.
    const std::vector<PhysicsBody*>& bodies() const { return order_; }

private:
    struct ColliderState {
        bool live = false;
        bool trigger = false;
        ColliderShape::Kind kind = ColliderShape::Kind::Box;
        Vec3 size, center;
        float friction = 0, bounciness = 0;
        int layer = 0;
        size_t vertices = 0, triangles = 0;
        bool operator==(const ColliderState&) const = default;
    };
    struct BodyState {
        bool live = false;
        bool kinematic = false;
        bool gravity = true;
        bool canSleep = true;
        float mass = 0, drag = 0, angularDrag = 0;
        Vec3 centerOfMass;
        int layer = 0;
        bool operator==(const BodyState&) const = default;
    };
    struct TrackedCollider {
        Ref<Collider> ref;
        Collider* collider;
        ColliderState state;
        uint64_t ownerKey = 0;
        GameObject* owner = nullptr;
    };
    struct TrackedBody {
        Ref<RigidBody> ref;
        RigidBody* body;
        BodyState state;
    };

    static uint64_t KeyOf(ObjectId id);
    static ColliderState StateOf(const Collider& c);
    static BodyState StateOf(const RigidBody& b);
    void Discover(const Engine& engine);
    void FindOwner(TrackedCollider& t) const;
    void MarkDirty(uint64_t key);
    void Rebuild(uint64_t key);
    void Destroy(uint64_t key);

    btDiscreteDynamicsWorld& world_;
    ContactTracker& contacts_;
    const uint32_t* layerMasks_;
    uint64_t census_ = ~0ull;
    bool structureChanged_ = false;
    uint64_t nextSerial_ = 1;
    std::vector<TrackedCollider> colliders_;
    std::vector<TrackedBody> rigidBodies_;
    std::unordered_set<uint64_t> known_;
    std::unordered_set<const GameObject*> liveBodyObjects_;
    std::vector<uint64_t> dirty_;
    std::map<uint64_t, std::unique_ptr<PhysicsBody>> byKey_;
    std::vector<PhysicsBody*> order_;
};

}  // namespace engine
