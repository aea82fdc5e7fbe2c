/*
 * Eases a rig toward a spot behind its target and turns it to look at a point above the target.
 * Each late update finds the target, moves the rig, then aims it; the first placement is a full
 * jump, as is Snap.
 */
#include "engine/render/camera_follow.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

namespace {
constexpr float kRadToDeg = 180.f / 3.14159265358979f;
}

GameObject* CameraFollow::FindTarget() {
    if (!target && !targetTag.empty())
        if (GameObject* t = engine().FindWithTag(targetTag)) target = t;
    return target.Get();
}

void CameraFollow::LateUpdate() {
    GameObject* t = FindTarget();
    if (!t) return;
    float dt = engine().time().deltaTime;
    // Exponential easing doesn't depend on frame rate: with damping 5 a 0.02 s frame closes about
    // 9.5% of the gap, and two of them equal one of 0.04 s.
    float blend = (!placed_ || damping <= 0) ? 1.f : 1.f - std::exp(-damping * dt);
    MoveToward(*t, blend);
}

void CameraFollow::Snap() {
    if (GameObject* t = FindTarget()) MoveToward(*t, 1);
}

void CameraFollow::MoveToward(GameObject& t, float blend) {
    // Only the target's heading counts, so the view stays level when the car pitches or rolls.
    Vec3 fwd = t.forward();
    fwd.y = 0;
    // A target pointing straight up or down has no heading once flattened, so world +Z stands in.
    fwd = fwd.Length() > 1e-4f ? fwd.Normalized() : Vec3{0, 0, 1};
    Vec3 want = t.position() - fwd * distance + Vec3{0, height, 0};
    GameObject* rig = gameObject();
    Vec3 at = rig->position();
    rig->SetPosition(at + (want - at) * blend);
    // Taken after the move, so the aim holds while the rig lags.
    Vec3 look = t.position() + Vec3{0, lookHeight, 0} - rig->position();
    float flat = std::sqrt(look.x * look.x + look.z * look.z);
    float yaw = std::atan2(look.x, look.z) * kRadToDeg;
    // At rest with the defaults the aim point is 1.6 m lower and 6.5 m away, a pitch of about
    // +13.8 degrees.
    float pitch = -std::atan2(look.y, flat) * kRadToDeg;
    rig->SetRotation(Quat::Euler({pitch, yaw, 0}));
    placed_ = true;
}

void CameraFollow::Describe(Schema<CameraFollow>& s) {
    s.Doc("keeps a camera rig behind and above a target car");
    s.Field("target", &CameraFollow::target, "what to follow; empty: the object tagged targetTag");
    s.Field("targetTag", &CameraFollow::targetTag, "tag looked up while there is no target");
    s.Field("distance", &CameraFollow::distance, "metres behind the target");
    s.Field("height", &CameraFollow::height, "metres above the target");
    s.Field("lookHeight", &CameraFollow::lookHeight, "the rig aims this high above the target, metres");
    s.Field("damping", &CameraFollow::damping, "catch-up rate, 1/s; 0 attaches rigidly");
}

}  // namespace engine
