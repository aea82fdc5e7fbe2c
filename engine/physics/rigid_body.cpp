/*
 * Holds a body's settings and passes velocity, force and pose calls on to a Bullet body. While
 * `body_` is null, velocities live in the pending fields, poses come from the game object, and
 * forces and torques are dropped. Calls that push a live body also activate it, since Bullet does
 * not move a sleeping one.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

RigidBody::RigidBody() = default;

// Starts the copy with the source's present velocities but leaves `body_` null, so two components
// never share one Bullet body.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o), mass(o.mass), drag(o.drag), angularDrag(o.angularDrag), useGravity(o.useGravity),
      isKinematic(o.isKinematic), centerOfMass(o.centerOfMass), canSleep(o.canSleep),
      pendingVelocity_(o.velocity()), pendingAngularVelocity_(o.angularVelocity()) {}

// Does nothing until the component is on an object, or when the engine has no physics world.
void RigidBody::Changed() {
    if (!gameObject()) return;
    if (PhysicsWorld* world = physics::World(engine())) world->ComponentChanged(*this);
}

Vec3 RigidBody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void RigidBody::SetVelocity(Vec3 v) {
    pendingVelocity_ = v;
    if (body_) {
        body_->setLinearVelocity(ToBt(v));
        body_->activate();
    }
}

Vec3 RigidBody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    pendingAngularVelocity_ = w;
    if (body_) {
        body_->setAngularVelocity(ToBt(w));
        body_->activate();
    }
}

void RigidBody::AddForce(Vec3 force) {
    if (!body_) return;
    body_->applyCentralForce(ToBt(force));
    body_->activate();
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint) {
    if (!body_) return;
    // Bullet wants the offset from the centre of mass, not a world point; that offset is the lever
    // arm that makes the torque.
    body_->applyForce(ToBt(force), ToBt(worldPoint) - body_->getCenterOfMassPosition());
    body_->activate();
}

void RigidBody::AddTorque(Vec3 torque) {
    if (!body_) return;
    body_->applyTorque(ToBt(torque));
    body_->activate();
}

void RigidBody::AddImpulse(Vec3 impulse) {
    if (!body_) {
        // With no body yet the impulse becomes velocity at once: 10 N·s on 5 kg adds 2 m/s. The
        // check avoids dividing by zero mass.
        if (mass > 0) pendingVelocity_ += impulse / mass;
        return;
    }
    body_->applyCentralImpulse(ToBt(impulse));
    body_->activate();
}

Vec3 RigidBody::GetPointVelocity(Vec3 worldPoint) const {
    // Spin is left out here, so every point reports the same pending velocity.
    if (!body_) return pendingVelocity_;
    return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

Vec3 RigidBody::position() const {
    if (!body_) return gameObject()->position();
    const btTransform& t = body_->getWorldTransform();
    // Bullet's origin is the centre of mass, so the turned offset is taken off to get the object's
    // origin: unrotated, a body at height 2 with an offset of 0.5 up gives 1.5.
    return FromBt(t.getOrigin() - t.getBasis() * ToBt(centerOfMass));
}

Quat RigidBody::rotation() const {
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : gameObject()->rotation();
}

Vec3 RigidBody::worldCenterOfMass() const {
    return body_ ? FromBt(body_->getCenterOfMassPosition()) : gameObject()->TransformPoint(centerOfMass);
}

bool RigidBody::isSleeping() const { return body_ && !body_->isActive(); }

void RigidBody::WakeUp() {
    // The true forces activation, which Bullet otherwise refuses for static and kinematic bodies.
    if (body_) body_->activate(true);
}

void RigidBody::Describe(Schema<RigidBody>& s) {
    s.Doc("moves its object under gravity, forces and collisions; its colliders and those below form its shape");
    s.Field("mass", &RigidBody::mass, "kilograms", 0.001, 1e6);
    s.Field("drag", &RigidBody::drag, "share of speed lost per second", 0, 1);
    s.Field("angularDrag", &RigidBody::angularDrag, "share of spin lost per second", 0, 1);
    s.Field("useGravity", &RigidBody::useGravity, "false: floats");
    s.Field("isKinematic", &RigidBody::isKinematic, "moved by scripts through its transform; pushes others, is never pushed");
    s.Field("centerOfMass", &RigidBody::centerOfMass, "balance point, local to the object");
    s.Field("canSleep", &RigidBody::canSleep, "false: never comes to rest (cars)");
}

}  // namespace engine
