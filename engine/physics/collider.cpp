/*
 * Finds the body a collider moves with by climbing its parents, and passes changes on to the
 * physics world.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

Collider::Collider() = default;

Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center), friction(other.friction),
      bounciness(other.bounciness) {}

RigidBody* Collider::attachedRigidbody() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* body = o->GetComponent<RigidBody>()) return body;
    return nullptr;
}

void Collider::Changed() {
    // Fields set before attachment need no report, because OnAttached calls this again.
    if (!gameObject()) return;
    if (PhysicsWorld* world = physics::World(engine())) world->ComponentChanged(*this);
}

}  // namespace engine
