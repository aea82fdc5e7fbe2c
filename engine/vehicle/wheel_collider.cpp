#include "engine/vehicle/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {
constexpr float kRadToDeg = 57.2957795f;
constexpr float kGravity = 9.81f;
constexpr float kLoadSensitivity = 0.1f;
constexpr float kRebound = 2;   // rebound damping, times the bump damping
constexpr float kMostLoad = 4;  // the spring never pushes harder than this many times its share

// Pulls `w` toward zero by at most `amount`, never past it.
float TowardZero(float w, float amount) { return std::fabs(w) <= amount ? 0.f : w - std::copysign(amount, w); }
}  // namespace

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!isGrounded) return false;
    hit = hit_;
    return true;
}

void WheelCollider::Simulate(const Step& step) {
    RigidBody& body = *step.body;
    const float dt = step.dt;
    const float travel = std::max(0.01f, suspensionDistance);
    const float r = std::max(0.05f, radius);
    const float inertia = std::max(0.05f, spinInertia);
    const Vec3 up = step.up;

    RaycastQuery query;
    query.ignore = &body;
    RaycastHit ray;
    if (!step.world->Raycast(step.mount, -up, travel + r, ray, query)) {
        isGrounded = false;
        compression = 0;
        forwardSlip = sidewaysSlip = 0;
        lastTravel_ = -1;
        omega_ = TowardZero(omega_ + dt * motorTorque / inertia, dt * brakeTorque / inertia);
        spin_ = std::fmod(spin_ + omega_ * dt * kRadToDeg, 360.f);
        rpm = omega_ * 9.5492966f;
        return;
    }

    // A spring that carries the wheel's share of the weight at half its travel, damped
    // harder on the way out so that a landing does not throw the car back up.
    const float x = travel + r - ray.distance;
    const float xRate = lastTravel_ < 0 ? 0.f : std::clamp((x - lastTravel_) / dt, -10.f, 10.f);
    lastTravel_ = x;
    const float k = 2 * step.load / travel;
    const float c = damping * 2 * std::sqrt(k * step.load / kGravity) * (xRate < 0 ? kRebound : 1.f);
    float load = k * x + c * xRate;
    if (x > travel) load += k * (x - travel);  // the bump stop
    load = std::clamp(load, 0.f, kMostLoad * step.load);
    const float tyreLoad = std::min(load, 2.5f * step.load);

    const Vec3 n = ray.normal;
    const float steer = steerAngle / kRadToDeg;
    const Vec3 heading = step.carRotation * Vec3{std::sin(steer), 0, std::cos(steer)};
    const Vec3 f = (heading - n * Dot(heading, n)).Normalized();
    const Vec3 s = Cross(f, n);  // the wheel's left
    const Vec3 v = body.GetPointVelocity(ray.point);
    const float vx = Dot(v, f), vy = Dot(v, s);
    const float d = std::max(std::fabs(vx), 3.f);
    const float tanSlip = vy / d;
    // Grip grows more slowly than the load: the axle that takes weight under braking or in a
    // bend gains less than the other loses, which keeps a car from spinning as it brakes.
    TyreParams tyre;
    tyre.grip = grip * ray.grip * std::clamp(1 - kLoadSensitivity * (tyreLoad / step.load - 1), 0.7f, 1.1f);
    auto force = [&](float w) { return CombinedTyreForce(tyre, tyreLoad, (w * r - vx) / d, tanSlip); };

    // Wheel spin I·dω/dt = T − r·Fx, implicit in the tyre's stiffness so it holds at 60 Hz.
    const TyreForce now = force(omega_);
    const float probe = 0.01f * d / r;
    const float stiffness = std::max(0.f, (force(omega_ + probe).longitudinal - now.longitudinal) / probe);
    const float effective = inertia + dt * r * stiffness;
    float w = omega_ + dt * (motorTorque - r * now.longitudinal) / effective;
    w = TowardZero(w, dt * brakeTorque / effective);
    const TyreForce applied = force(w);
    omega_ = w;

    body.AddForceAtPosition(n * load + f * applied.longitudinal + s * applied.lateral, ray.point);

    isGrounded = true;
    compression = std::clamp(x / travel, 0.f, 1.f);
    forwardSlip = (w * r - vx) / d;
    sidewaysSlip = std::atan2(vy, std::max(std::fabs(vx), 0.5f));
    spin_ = std::fmod(spin_ + omega_ * dt * kRadToDeg, 360.f);
    rpm = omega_ * 9.5492966f;
    hit_ = {ray.point, n, load, forwardSlip, sidewaysSlip, ray.gameObject, ray.surface, ray.grip};
}

void WheelCollider::Describe(Schema<WheelCollider>& s) {
    s.Doc("one wheel of a car: suspension ray, spring, slipping tyre and spin, driven by its VehicleController");
    s.Field("radius", &WheelCollider::radius, "metres");
    s.Field("suspensionDistance", &WheelCollider::suspensionDistance, "suspension travel, metres; rests at half of it");
    s.Field("damping", &WheelCollider::damping, "share of critical damping of the spring");
    s.Field("spinInertia", &WheelCollider::spinInertia, "kg·m² of the turning wheel");
    s.Field("camber", &WheelCollider::camber, "degrees the wheel leans, top outward when positive");
    s.Field("grip", &WheelCollider::grip, "tyre friction at the peak of its slip curve (1: dry asphalt)");
    s.Field("model", &WheelCollider::model, "the visible wheel, posed after the physics");
    s.State("isGrounded", &WheelCollider::isGrounded, "the tyre touches the ground");
    s.State("compression", &WheelCollider::compression, "0 hanging .. 1 at the top of its travel");
    s.State("rpm", &WheelCollider::rpm, "turns per minute");
    s.State("steerAngle", &WheelCollider::steerAngle, "degrees");
    s.State("motorTorque", &WheelCollider::motorTorque, "N·m from the engine this step");
    s.State("brakeTorque", &WheelCollider::brakeTorque, "N·m of brake this step");
    s.State("forwardSlip", &WheelCollider::forwardSlip, "> 0 spinning, < 0 locking");
    s.State("sidewaysSlip", &WheelCollider::sidewaysSlip, "sideways skid angle at the contact, rad");
}

}  // namespace engine
