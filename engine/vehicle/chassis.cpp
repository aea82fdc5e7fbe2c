/*
 * Derives acceleration from the change of the RigidBody's velocity between frames, and eases roll
 * and pitch toward angles in proportion to its sideways and forward parts. Start must come first:
 * it finds the nearest body at or above this object and stores the resting rotation. Update tilts
 * from that rest each time, so the leans do not pile up.
 */
#include "engine/vehicle/chassis.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void Chassis::Start() {
    rest_ = gameObject()->localRotation;
    for (GameObject* o = gameObject(); o && !body_; o = o->parent()) body_ = o->GetComponent<RigidBody>();
}

void Chassis::Update() {
    RigidBody* body = body_.Get();
    const float dt = engine().time().deltaTime;
    // A frame of no length would divide by zero below.
    if (!body || dt <= 0) return;
    const Vec3 v = body->velocity();
    // The first frame only records a velocity; measured against zero, a car already moving would
    // seem to accelerate violently.
    if (!measured_) {
        lastVelocity_ = v;
        measured_ = true;
        return;
    }
    const Vec3 a = (v - lastVelocity_) / dt;
    lastVelocity_ = v;
    const GameObject* car = body->gameObject();
    const float g = 9.81f;
    // At the defaults, 1 g to the right gives 3 degrees of roll, 2 g gives 6, and harder cornering
    // stays there.
    const float targetRoll = std::clamp(Dot(a, car->right()) / g * rollPerG, -maxAngle, maxAngle);
    // The minus sign turns braking, a backward acceleration, into a positive pitch.
    const float targetPitch = std::clamp(-Dot(a, car->forward()) / g * pitchPerG, -maxAngle, maxAngle);
    // At 60 frames a second this is 8 / 60 = 0.13 of the remaining way; the cap of 1 stops a long
    // frame from overshooting.
    const float blend = std::min(1.f, stiffness * dt);
    roll += (targetRoll - roll) * blend;
    pitch += (targetPitch - pitch) * blend;
    gameObject()->localRotation = rest_ * Quat::AngleAxis(pitch, {1, 0, 0}) * Quat::AngleAxis(roll, {0, 0, 1});
}

void Chassis::Describe(Schema<Chassis>& s) {
    s.Doc("leans the car's visible body out of bends and under acceleration; switched on once the car is placed");
    s.Field("rollPerG", &Chassis::rollPerG, "degrees of lean per g of cornering");
    s.Field("pitchPerG", &Chassis::pitchPerG, "degrees per g of acceleration or braking");
    s.Field("maxAngle", &Chassis::maxAngle, "degrees, either way");
    s.Field("stiffness", &Chassis::stiffness, "how quickly it follows, per second");
    s.State("roll", &Chassis::roll, "degrees now, > 0 leaning left");
    s.State("pitch", &Chassis::pitch, "degrees now, > 0 nose down");
}

}  // namespace engine
