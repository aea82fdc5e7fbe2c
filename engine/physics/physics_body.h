#pragma once
// The Bullet side of one body of the world: a rigid body (dynamic or kinematic) with every
// solid collider on its object and below it as one compound shape, or the solid colliders
// of one object that stands still; plus one Bullet object per trigger collider, following
// the body. Internal to engine/physics.
#include <memory>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/internal_edges.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/transform_stamp.h"

namespace engine {

class PhysicsBody {
public:
    // What a Bullet object's user pointer leads to.
    struct Part {
        PhysicsBody* body = nullptr;
        int trigger = -1;  // index into the body's triggers, or -1 for the solid compound
    };
    struct Setup {
        RigidBody* rigidBody = nullptr;
        std::vector<Collider*> solids;
        std::vector<Collider*> triggers;
        const uint32_t* layerMasks = nullptr;  // which layers each layer meets
    };

    PhysicsBody(btDiscreteDynamicsWorld& world, uint64_t serial, GameObject& owner);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    void Build(const Setup& setup);

    uint64_t serial() const { return serial_; }
    GameObject* owner() const { return owner_.Get(); }
    RigidBody* rigidBody() const { return rigidBody_.Get(); }
    bool isStatic() const { return !rb_; }
    bool isDynamic() const { return rb_ && !kinematic_; }
    bool hasSolid() const { return solid_ != nullptr; }
    bool hasTriggers() const { return !triggers_.empty(); }

    // The body's place in its table's list of bodies that move; kept by the table.
    static constexpr size_t kNoSlot = ~size_t{0};
    size_t tableSlot = kNoSlot;

    // Before a frame's steps: follow what scripts did to the transform since the last frame.
    void SyncFromObject(int steps);
    // Before step `index` of `steps`: kinematic motion and triggers riding on the body.
    void PrepareStep(int index, int steps);
    // After the steps: a dynamic body moves its object.
    void WriteBack();

    ContactTracker::Side SideOf(const Part& part, int childIndex) const;
    Collider* ColliderOf(const Part& part, int childIndex) const;

private:
    struct Trigger {
        Part part;
        Ref<Collider> collider;
        btTransform relative;  // in the owner's frame
        std::unique_ptr<btCollisionObject> object;
    };
    void Clear();
    btCollisionShape* MakeShape(Collider& c, bool moving);
    btTransform Relative(const Collider& c) const;
    btTransform OwnerPose() const;
    void SetPose(const btTransform& ownerPose);

    btDiscreteDynamicsWorld& world_;
    uint64_t serial_;
    Ref<GameObject> owner_;
    Ref<RigidBody> rigidBody_;
    bool kinematic_ = false;
    btVector3 com_{0, 0, 0};
    Part solidPart_;
    std::vector<Ref<Collider>> solidColliders_;  // in compound child order
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes_;
    std::vector<std::vector<btScalar>> meshVertices_;
    std::vector<std::vector<int>> meshIndices_;
    std::vector<std::unique_ptr<btTriangleInfoMap>> edgeTables_;
    bool smoothEdges_ = false;  // the solid is one mesh with an edge table
    std::unique_ptr<btCollisionObject> solid_;
    btRigidBody* rb_ = nullptr;  // solid_ when this is a rigid body
    std::vector<std::unique_ptr<Trigger>> triggers_;
    TransformStamp stamp_;
    btTransform kinematicFrom_, kinematicTo_;
    bool kinematicMoving_ = false;
};

}  // namespace engine
