#pragma once
// A collision shape on an object. Colliders on an object that has a RigidBody, or below
// one, move with that body; the others stand still in the world. A trigger collider
// reports what enters and leaves it instead of pushing back. The physics world picks up
// new colliders at its next step, so fields may be set freely until then; code that
// changes a field of a collider already in the world calls Changed() (isTrigger = false,
// then Changed(), turns a trigger solid). Objects without a RigidBody that code moves by
// writing their transform call GameObject::TransformChanged().
#include <cstdint>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class RigidBody;

struct ColliderShape {
    enum class Kind { Box, Sphere, Mesh };
    Kind kind = Kind::Box;
    Vec3 size;  // box: full extent; sphere: x is the radius
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    // Mesh only: smooth the edges between its triangles, so that sliding bodies do not trip
    // on them, taking into account these triangles (three points each) of the meshes
    // around it; null: leave the edges as they are.
    const std::vector<Vec3>* edgeNeighbours = nullptr;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;  // of the shape, in the object's local space
    float friction = 0.8f;
    float bounciness = 0;

    Collider();
    Collider(const Collider& other);

    virtual ColliderShape Shape() const = 0;
    // What the surface is made of where a ray hit triangle `triangle` of it (-1 for shapes
    // without triangles): colliders that know fill in the hit's surface and grip.
    virtual void DescribeSurface(int /*triangle*/, struct RaycastHit& /*hit*/) const {}
    // The body this collider moves with: a RigidBody on its object or the nearest ancestor.
    RigidBody* attachedRigidbody() const;

    // Tells the physics world to rebuild what this collider is part of.
    void Changed();

protected:
    void OnAttached() override { Changed(); }
    void OnStateChanged() override { Changed(); }

    template <class T>
    static void DescribeCommon(Schema<T>& s) {
        s.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger),
                "reports entering and leaving colliders instead of pushing back");
        s.Field("center", static_cast<Vec3 T::*>(&Collider::center), "centre of the shape, local to the object");
        s.Field("friction", static_cast<float T::*>(&Collider::friction), "0 ice .. 1 rubber on asphalt");
        s.Field("bounciness", static_cast<float T::*>(&Collider::bounciness), "0 dead .. 1 fully elastic");
    }
};

}  // namespace engine
