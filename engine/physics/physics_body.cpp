/*
 * Turns an object's colliders and optional rigid body into Bullet shapes and collision objects,
 * and carries poses between the two sides. Build discards what was there and makes everything
 * anew; in a frame, SyncFromObject takes over outside moves, PrepareStep runs before each step and
 * WriteBack hands the result to the object. stamp_ is retaken whenever object and body have been
 * brought into line, so only changes from elsewhere count as moves. Bullet puts a rigid body's
 * origin at its centre of mass, so com_ is added going in and taken off coming out.
 */
#include "engine/physics/physics_body.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/layers.h"

namespace engine {

namespace {

// Multiplies the size of the scales from the object up to its root, axis by axis, dropping signs:
// -0.5 under a parent of 2 gives 1. Shapes are built with this, as Bullet poses hold no scale.
Vec3 LossyScale(const GameObject& o) {
    Vec3 s{1, 1, 1};
    for (const GameObject* p = &o; p; p = p->parent())
        s = {s.x * std::fabs(p->localScale.x), s.y * std::fabs(p->localScale.y), s.z * std::fabs(p->localScale.z)};
    return s;
}

// Tolerates about a millionth of a unit of offset and roughly a thousandth of a radian of turn.
// The absolute value is needed because q and -q are the same rotation.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1) < 1e-7f;
}

btTransform Offset(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

}  // namespace

PhysicsBody::PhysicsBody(btDiscreteDynamicsWorld& world, uint64_t serial, GameObject& owner)
    : world_(world), serial_(serial), owner_(&owner) {
    solidPart_.body = this;
}

PhysicsBody::~PhysicsBody() { Clear(); }

// Velocities are saved to the component first, so that a rebuild during motion does not stop the
// body. Objects then leave the world before they are freed, and the shapes, which point into the
// mesh buffers and edge tables, go before those.
void PhysicsBody::Clear() {
    if (rb_) {
        if (RigidBody* rb = rigidBody_.Get()) {
            rb->pendingVelocity_ = FromBt(rb_->getLinearVelocity());
            rb->pendingAngularVelocity_ = FromBt(rb_->getAngularVelocity());
            rb->body_ = nullptr;
        }
        world_.removeRigidBody(rb_);
    } else if (solid_) {
        world_.removeCollisionObject(solid_.get());
    }
    for (auto& t : triggers_) world_.removeCollisionObject(t->object.get());
    triggers_.clear();
    solid_.reset();
    rb_ = nullptr;
    solidColliders_.clear();
    shapes_.clear();
    meshes_.clear();
    meshVertices_.clear();
    meshIndices_.clear();
    edgeTables_.clear();
    smoothEdges_ = false;
    kinematicMoving_ = false;
}

btTransform PhysicsBody::OwnerPose() const {
    GameObject* o = owner_.Get();
    btQuaternion q = ToBt(o->rotation());
    q.normalize();
    return btTransform(q, ToBt(o->position()));
}

// Gives the collider's pose in the owner's frame, without scale. The centre goes through
// TransformPoint, so the scale does move it; the size is scaled separately in MakeShape.
btTransform PhysicsBody::Relative(const Collider& c) const {
    GameObject* o = c.gameObject();
    btTransform world(ToBt(o->rotation()).normalized(), ToBt(o->TransformPoint(c.center)));
    return OwnerPose().inverse() * world;
}

// Makes the scaled shape of one collider and keeps it in shapes_, returning a borrowed pointer
// that lasts until Clear. Returns null for a mesh with no usable triangle, and Build then leaves
// that collider out.
btCollisionShape* PhysicsBody::MakeShape(Collider& c, bool moving) {
    ColliderShape shape = c.Shape();
    Vec3 scale = LossyScale(*c.gameObject());
    std::unique_ptr<btCollisionShape> made;
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // Half extents, at least 0.005 each, so a flat or zero-sized box still has some
            // thickness.
            btVector3 half(std::max(0.005f, std::fabs(shape.size.x) * 0.5f * scale.x),
                           std::max(0.005f, std::fabs(shape.size.y) * 0.5f * scale.y),
                           std::max(0.005f, std::fabs(shape.size.z) * 0.5f * scale.z));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box; thin boxes need a thinner one.
            btScalar smallest = half[half.minAxis()];
            // If the margin were 0.04, a half extent of 0.05 would be under 0.08 and the margin
            // would become 0.025. The outer size of the box stays the same.
            if (smallest < 2 * box->getMargin()) box->setMargin(smallest * 0.5f);
            made = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A Bullet sphere cannot be stretched, so the largest axis wins: size.x is the radius,
            // and 0.5 under scale (1, 2, 3) becomes 1.5.
            float s = std::max({scale.x, scale.y, scale.z});
            made = std::make_unique<btSphereShape>(std::max(0.005f, std::fabs(shape.size.x) * s));
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const auto& verts = *shape.vertices;
            const auto& tris = *shape.triangles;
            std::vector<btScalar> v;
            v.reserve(verts.size() * 3);
            for (Vec3 p : verts) {
                v.push_back(p.x * scale.x);
                v.push_back(p.y * scale.y);
                v.push_back(p.z * scale.z);
            }
            std::vector<int> idx;
            const int n = static_cast<int>(verts.size());
            // A triangle with any index outside the vertices is dropped whole, and one or two
            // leftover indices are ignored, since Bullet reads the vertices through these indices
            // without checking.
            for (size_t i = 0; i + 2 < tris.size(); i += 3)
                if (std::all_of(&tris[i], &tris[i] + 3, [n](int k) { return k >= 0 && k < n; }))
                    idx.insert(idx.end(), &tris[i], &tris[i] + 3);
            if (idx.empty()) return nullptr;
            if (moving) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounding box, which is then computed once after the
                // last point.
                for (size_t i = 0; i + 2 < v.size(); i += 3) hull->addPoint({v[i], v[i + 1], v[i + 2]}, false);
                hull->recalcLocalAabb();
                made = std::move(hull);
                break;
            }
            // Bullet's vertex array keeps pointers to these numbers, not copies, so they must live
            // as long as the shape. When the outer vectors grow, the inner ones are moved and
            // their buffers stay at the same address.
            meshVertices_.push_back(std::move(v));
            meshIndices_.push_back(std::move(idx));
            auto& mv = meshVertices_.back();
            auto& mi = meshIndices_.back();
            meshes_.push_back(std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mi.size() / 3), mi.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(mv.size() / 3), mv.data(), static_cast<int>(3 * sizeof(btScalar))));
            auto tree = std::make_unique<btBvhTriangleMeshShape>(meshes_.back().get(), true);
            if (shape.edgeNeighbours) {
                edgeTables_.push_back(MakeEdgeTable(*tree, mv, mi, *shape.edgeNeighbours));
                tree->setTriangleInfoMap(edgeTables_.back().get());
            }
            made = std::move(tree);
            break;
        }
    }
    shapes_.push_back(std::move(made));
    return shapes_.back().get();
}

// The order matters: Clear stores the old body's velocities in the component, from which they are
// read back below, and com_ must be set before any shape or pose is placed.
void PhysicsBody::Build(const Setup& setup) {
    Clear();
    GameObject* owner = owner_.Get();
    RigidBody* rb = setup.rigidBody;
    rigidBody_ = rb;
    kinematic_ = rb && rb->isKinematic;
    com_ = rb ? ToBt(rb->centerOfMass) : btVector3(0, 0, 0);
    // An invalid layer meets nothing, in line with layer::Mask, which gives it no group bit.
    auto maskOf = [&](int layer) { return layer >= 0 && layer < layer::kCount ? setup.layerMasks[layer] : 0u; };
    const btTransform ownerPose = OwnerPose();

    btCollisionShape* shape = nullptr;
    std::vector<std::pair<btTransform, btCollisionShape*>> children;
    for (Collider* c : setup.solids)
        if (btCollisionShape* s = MakeShape(*c, rb != nullptr)) {
            // Children are placed relative to the centre of mass: with com_ at (0, -0.5, 0), a
            // collider at the owner's origin sits at (0, 0.5, 0). Both lists grow together, so a
            // child's index is also its collider's index; colliders without a shape are in
            // neither.
            children.push_back({Offset(-com_) * Relative(*c), s});
            solidColliders_.push_back(c);
        }
    if (children.size() == 1 && IsIdentity(children[0].first)) {
        shape = children[0].second;
        // Bullet finds the edge table on the object's own shape, never inside a compound.
        smoothEdges_ = !rb && !edgeTables_.empty();
    } else if (!children.empty()) {
        // A lone child that is off the origin or turned needs the compound too, since only a
        // compound can hold an offset. The false leaves out Bullet's tree over the children.
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(children.size()));
        for (auto& [t, s] : children) compound->addChildShape(t, s);
        shapes_.push_back(std::move(compound));
        shape = shapes_.back().get();
    }
    // A Bullet object has one friction and one restitution, so the first solid collider decides
    // for the whole body.
    Collider* first = solidColliders_.empty() ? nullptr : solidColliders_.front().Get();

    if (rb) {
        // A rigid body without solid colliders still has to fall and carry its triggers, and
        // Bullet needs some shape for it.
        if (!shape) {
            shapes_.push_back(std::make_unique<btEmptyShape>());
            shape = shapes_.back().get();
        }
        // Bullet takes mass 0 as immovable, which suits a kinematic body; a dynamic one is kept
        // above it.
        btScalar mass = kinematic_ ? 0 : std::max(rb->mass, 1e-3f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic_) {
            // An empty shape cannot compute an inertia, so a small one is made up from the mass: 2
            // gives 0.2 about each axis.
            if (children.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * mass);
            else
                shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        // No motion state is given, so poses are exchanged through the world transform alone.
        info.m_startWorldTransform = ownerPose * Offset(com_);
        info.m_linearDamping = std::clamp(rb->drag, 0.f, 1.f);
        info.m_angularDamping = std::clamp(rb->angularDrag, 0.f, 1.f);
        if (first) {
            info.m_friction = first->friction;
            info.m_restitution = first->bounciness;
        }
        auto body = std::make_unique<btRigidBody>(info);
        rb_ = body.get();
        if (kinematic_) {
            rb_->setCollisionFlags(rb_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb_->setActivationState(DISABLE_DEACTIVATION);
        } else {
            rb_->setLinearVelocity(ToBt(rb->pendingVelocity_));
            rb_->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
            if (!rb->canSleep) rb_->setActivationState(DISABLE_DEACTIVATION);
        }
        // Contacts and the pair filter find their way back through this pointer. It stays valid
        // because the part is a member and the body cannot be copied.
        rb_->setUserPointer(&solidPart_);
        solid_ = std::move(body);
        int layerOf = owner->layer();
        world_.addRigidBody(rb_, static_cast<int>(layer::Mask(layerOf)), static_cast<int>(maskOf(layerOf)));
        // Must follow addRigidBody, which has just given the body the world's gravity. The flag
        // keeps later changes of the world's gravity away from it.
        if (!rb->useGravity) {
            rb_->setFlags(rb_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb_->setGravity(btVector3(0, 0, 0));
        }
        rb->body_ = rb_;
    } else if (shape) {
        solid_ = std::make_unique<btCollisionObject>();
        solid_->setCollisionShape(shape);
        // Without a rigid body com_ is zero, so the owner's pose is used as it is.
        solid_->setWorldTransform(ownerPose);
        solid_->setFriction(first->friction);
        solid_->setRestitution(first->bounciness);
        solid_->setUserPointer(&solidPart_);
        // This flag makes Bullet call the contact callback that smooths the edges.
        if (smoothEdges_)
            solid_->setCollisionFlags(solid_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        int layerOf = owner->layer();
        world_.addCollisionObject(solid_.get(), static_cast<int>(layer::Mask(layerOf)), static_cast<int>(maskOf(layerOf)));
        // The world refreshes the bounding boxes of active objects only, so a sleeping one costs
        // nothing per step, but its box must be updated by hand after each move.
        solid_->setActivationState(ISLAND_SLEEPING);
        world_.updateSingleAabb(solid_.get());
    }

    for (Collider* c : setup.triggers) {
        btCollisionShape* s = MakeShape(*c, rb != nullptr);
        if (!s) continue;
        auto t = std::make_unique<Trigger>();
        // The index is the place the trigger is about to take, counting only triggers that got a
        // shape. Each is allocated on its own, so the pointer to its part survives growth of the
        // list.
        t->part = {this, static_cast<int>(triggers_.size())};
        t->collider = c;
        t->relative = Relative(*c);
        t->object = std::make_unique<btCollisionObject>();
        t->object->setCollisionShape(s);
        t->object->setWorldTransform(ownerPose * t->relative);
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // These flags replace Bullet's default static flag. The pair filter relies on that: a
        // trigger on a rigid body must not look like part of a still body.
        flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        t->object->setCollisionFlags(flags);
        t->object->setUserPointer(&t->part);
        // A trigger goes by the layer of its own object, while the solid part uses the owner's.
        int layerOf = c->gameObject()->layer();
        world_.addCollisionObject(t->object.get(), static_cast<int>(layer::Mask(layerOf)), static_cast<int>(maskOf(layerOf)));
        // Bullet skips a pair when neither object is active, so a trigger on a rigid body stays
        // awake in order to notice sleeping bodies.
        t->object->setActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world_.updateSingleAabb(t->object.get());
        triggers_.push_back(std::move(t));
    }
    stamp_.Take(*owner);
}

// Moves the body at once, with no motion in between. A rigid body keeps its velocity and is woken,
// as what it rested on may be gone.
void PhysicsBody::SetPose(const btTransform& ownerPose) {
    if (rb_) {
        btTransform pose = ownerPose * Offset(com_);
        rb_->setWorldTransform(pose);
        rb_->setInterpolationWorldTransform(pose);
        rb_->activate(true);
        world_.updateSingleAabb(rb_);
    } else if (solid_) {
        solid_->setWorldTransform(ownerPose);
        world_.updateSingleAabb(solid_.get());
    }
    for (auto& t : triggers_) {
        t->object->setWorldTransform(ownerPose * t->relative);
        world_.updateSingleAabb(t->object.get());
    }
}

// A changed transform becomes a target for a kinematic body, reached over the frame's steps so
// that it pushes others with a real velocity; other bodies jump there.
void PhysicsBody::SyncFromObject(int) {
    kinematicMoving_ = false;
    GameObject* owner = owner_.Get();
    if (!owner || !stamp_.Changed(*owner)) return;
    if (kinematic_) {
        kinematicFrom_ = rb_->getWorldTransform();
        kinematicTo_ = OwnerPose() * Offset(com_);
        kinematicMoving_ = true;
    } else {
        SetPose(OwnerPose());
    }
    stamp_.Take(*owner);
}

void PhysicsBody::PrepareStep(int index, int steps) {
    if (kinematicMoving_) {
        // With 4 steps the fractions are 0.25, 0.5, 0.75 and 1, so the last step ends exactly on
        // the target.
        btScalar t = static_cast<btScalar>(index + 1) / static_cast<btScalar>(steps);
        btTransform pose;
        pose.setOrigin(kinematicFrom_.getOrigin().lerp(kinematicTo_.getOrigin(), t));
        pose.setRotation(kinematicFrom_.getRotation().slerp(kinematicTo_.getRotation(), t));
        rb_->setWorldTransform(pose);
    }
    // Triggers are separate Bullet objects and do not follow by themselves; they take the pose the
    // body has before the step is simulated.
    if (rb_ && !triggers_.empty()) {
        btTransform ownerPose = rb_->getWorldTransform() * Offset(-com_);
        for (auto& t : triggers_) {
            t->object->setWorldTransform(ownerPose * t->relative);
            world_.updateSingleAabb(t->object.get());
        }
    }
}

void PhysicsBody::WriteBack() {
    if (!rb_ || kinematic_ || !rb_->isActive()) return;
    GameObject* owner = owner_.Get();
    if (!owner) return;
    btTransform pose = rb_->getWorldTransform() * Offset(-com_);
    owner->SetPosition(FromBt(pose.getOrigin()));
    owner->SetRotation(FromBt(pose.getRotation()));
    // Without this the body's own motion would look like an outside move next frame, and SetPose
    // would wake it again and again.
    stamp_.Take(*owner);
}

// Finds the collider behind a contact. Bullet's index may be a compound child or a mesh triangle:
// with one collider, index 57 is out of range and falls back to 0, as does -1.
Collider* PhysicsBody::ColliderOf(const Part& part, int childIndex) const {
    if (part.trigger >= 0) return triggers_[static_cast<size_t>(part.trigger)]->collider.Get();
    if (solidColliders_.empty()) return nullptr;
    size_t i = childIndex >= 0 && static_cast<size_t>(childIndex) < solidColliders_.size() ? static_cast<size_t>(childIndex) : 0;
    return solidColliders_[i].Get();
}

ContactTracker::Side PhysicsBody::SideOf(const Part& part, int childIndex) const {
    ContactTracker::Side side;
    side.serial = serial_;
    side.owner = owner_;
    side.collider = ColliderOf(part, childIndex);
    return side;
}

}  // namespace engine
