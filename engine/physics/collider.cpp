#include "engine/physics/collider.h"

#include "engine/physics/rigid_body.h"

namespace engine {

namespace {
uint64_t census = 0;
}

Collider::Collider() { CountOne(); }

Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center), friction(other.friction),
      bounciness(other.bounciness) {
    CountOne();
}

RigidBody* Collider::attachedRigidbody() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* body = o->GetComponent<RigidBody>()) return body;
    return nullptr;
}

uint64_t Collider::Census() { return census; }
void Collider::CountOne() { ++census; }

}  // namespace engine
