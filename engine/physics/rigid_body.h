#pragma once
// Makes its object move under physics: gravity, forces, collisions. Colliders on the object
// and below it form the body's shape. A kinematic body follows its object's transform as
// scripts set it and pushes dynamic bodies out of the way. A body added at run time joins
// the world at the next physics step (fields may be set freely until then; later changes
// of a field call Changed()); until then velocities set on it are kept for it.
#include "engine/core/reflection.h"

class btRigidBody;

namespace engine {

class RigidBody : public Component {
public:
    float mass = 1;          // kg
    float drag = 0;          // share of linear speed lost per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Vec3 centerOfMass;       // local to the object
    bool canSleep = true;    // false: never rests, for bodies whose forces come from scripts

    RigidBody();
    RigidBody(const RigidBody& other);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(Vec3 w);
    // Forces act during the next physics step (inside a step: during this one).
    void AddForce(Vec3 force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint);
    void AddTorque(Vec3 torque);
    void AddImpulse(Vec3 impulse);  // an instant change of momentum, N·s
    // The velocity of a point fixed to the body, world space.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;
    // The body's pose now: inside a physics step it runs ahead of its object's transform,
    // which is written once after the frame's steps.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;
    bool isInWorld() const { return body_ != nullptr; }
    bool isSleeping() const;
    void WakeUp();
    // Code that changes a field of a body already in the world calls this, so that the
    // world rebuilds it.
    void Changed();

    static void Describe(Schema<RigidBody>& s);

protected:
    void OnAttached() override { Changed(); }
    void OnStateChanged() override { Changed(); }

private:
    friend class PhysicsBody;
    btRigidBody* body_ = nullptr;  // owned by the physics world
    Vec3 pendingVelocity_;
    Vec3 pendingAngularVelocity_;
};

}  // namespace engine
