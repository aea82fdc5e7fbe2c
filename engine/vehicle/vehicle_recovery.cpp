/*
 * Watches the active player car each frame and, when one of three conditions holds, sets it down
 * level and at rest. Update decides when, and Recover does the move and can also be called
 * directly or through the "Recover" handler. Both work on the car's GameObject for the pose and on
 * its RigidBody for the motion.
 */
#include "engine/vehicle/vehicle_recovery.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

void VehicleRecovery::Update() {
    VehicleController* car = VehicleController::ActivePlayerCar(engine());
    if (!car) return;
    GameObject* o = car->gameObject();
    const float upright = Dot(o->rotation() * Vec3{0, 1, 0}, Vec3{0, 1, 0});
    // The dot product is the cosine of the car's tilt, so 0.3 means leaning more than about 73
    // degrees. One frame above that clears the timer, so only an unbroken spell counts.
    upsideDown_ = upright < 0.3f ? upsideDown_ + engine().time().deltaTime : 0.f;
    if (engine().input().GetButtonDown(button::kReset) || o->position().y < lowestHeight || upsideDown_ > stuckTime)
        Recover(car);
}

bool VehicleRecovery::Recover(VehicleController* car) {
    if (!car) car = VehicleController::ActivePlayerCar(engine());
    if (!car) return false;
    GameObject* o = car->gameObject();
    Vec3 at = o->position();
    Vec3 ahead = o->rotation() * Vec3{0, 0, 1};
    if (RacingLine* line = route.Get(); line && line->count() >= 2) {
        const float along = line->Project(at);
        at = line->PointAt(along);
        ahead = line->DirectionAt(along);
    }
    // Only the heading is kept, so a sloping road or a tumbled car still gives a level pose. A
    // direction pointing straight up or down leaves nothing to aim by and falls back to +z.
    ahead.y = 0;
    if (ahead.Length() < 1e-3f) ahead = {0, 0, 1};
    // Yaw is measured from +z towards +x: ahead = (1, 0, 0) gives 90 degrees.
    const float yaw = std::atan2(ahead.x, ahead.z) * 57.2957795f;
    o->SetPosition(at + Vec3{0, lift, 0});
    o->SetRotation(Quat::AngleAxis(yaw, {0, 1, 0}));
    if (RigidBody* body = car->rigidbody()) {
        // Without this the car would carry its fall or spin on from the new place.
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    upsideDown_ = 0;
    ++recoveries;
    return true;
}

void VehicleRecovery::Describe(Schema<VehicleRecovery>& s) {
    s.Doc("puts the player's car back on the road: on the \"Reset\" button, after a fall off the world or when it lies on its roof");
    s.Field("route", &VehicleRecovery::route, "the road to put the car back on, at its nearest point; none: upright where it is");
    s.Field("lift", &VehicleRecovery::lift, "metres above the road the car is set down");
    s.Field("lowestHeight", &VehicleRecovery::lowestHeight, "a car below this height has fallen off the world");
    s.Field("stuckTime", &VehicleRecovery::stuckTime, "seconds on its side or roof before the car is put back");
    s.State("recoveries", &VehicleRecovery::recoveries, "how often a car was put back");
    s.Handler("Recover", &VehicleRecovery::RecoverPlayerCar);
}

}  // namespace engine
