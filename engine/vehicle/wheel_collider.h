#pragma once
// One wheel of a car: a suspension ray from the wheel's mount (this object's position) down
// the car's up axis, a spring that rests at half its travel, a slipping tyre and the wheel's
// spin. The VehicleController drives it each physics step; scripts set its suspension
// distance and camber, and read its ground hit.
#include "engine/core/reflection.h"
#include "engine/vehicle/tyre_model.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    float force = 0;         // load on the tyre, N
    float forwardSlip = 0;   // κ: > 0 spinning, < 0 locking
    float sidewaysSlip = 0;  // sideways skid angle at the contact, rad
    GameObject* collider = nullptr;
    int surface = -1;  // the kind of ground, when the ground tells (see RaycastHit)
    float surfaceGrip = 1;
};

class WheelCollider : public Component {
public:
    float radius = 0.34f;
    float suspensionDistance = 0.1f;  // travel, metres
    float damping = 0.35f;            // share of critical damping
    float spinInertia = 1.2f;         // kg·m²
    float camber = 0;                 // degrees, top of the wheel outward when positive
    float grip = 1;                   // tyre friction at the peak of its slip curve
    Ref<GameObject> model;            // the visible wheel, posed after each frame's physics

    // Read-outs, kept by the vehicle.
    bool isGrounded = false;
    float compression = 0;  // 0 hanging .. 1 at the top of its travel
    float rpm = 0;
    float steerAngle = 0;   // degrees
    float motorTorque = 0;
    float brakeTorque = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;

    bool GetGroundHit(WheelHit& hit) const;

    // One physics step; applies the wheel's forces to `body`.
    struct Step {
        RigidBody* body;
        const PhysicsWorld* world;
        Vec3 mount;     // world position of the mount
        Quat carRotation;
        Vec3 up;        // the car's up axis
        float load;     // the share of the car's weight this wheel carries at rest, N
        float dt;
    };
    void Simulate(const Step& step);
    float wheelSpeed() const { return omega_ * radius; }  // m/s at the tread
    float spinAngle() const { return spin_; }             // degrees
    // Where the wheel's centre sits below its mount, metres.
    float drop() const { return suspensionDistance * (1 - compression); }

    static void Describe(Schema<WheelCollider>& s);

private:
    float omega_ = 0;  // rad/s
    float spin_ = 0;
    float lastTravel_ = -1;
    WheelHit hit_;
};

}  // namespace engine
