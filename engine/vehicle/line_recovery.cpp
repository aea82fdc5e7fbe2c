#include "engine/vehicle/line_recovery.h"

#include <cmath>

#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

namespace {
constexpr float kCrawl = 4;     // km/h: slower than this while it means to go faster, it is held up
constexpr float kPutAhead = 6;  // metres on along its line where a held-up car is set down
}  // namespace

bool LineRecovery::Watch(VehicleController& car, RacingLine& line, float targetSpeedKmh, float dt, float stuckTime) {
    if (line.count() < 2) return false;
    GameObject* o = car.gameObject();
    const float along = line.Project(o->position());
    const bool turnedRound = Dot(line.DirectionAt(along), o->forward()) < 0;
    const bool held = std::fabs(car.speed) < kCrawl && targetSpeedKmh > 2 * kCrawl;
    heldUp_ = (held || turnedRound) ? heldUp_ + dt : 0;
    if (heldUp_ < stuckTime) return false;
    const float d = line.Wrap(along + kPutAhead);
    const Vec3 ahead = line.DirectionAt(d);
    o->SetPosition(line.PointAt(d) + Vec3{0, 1, 0});
    o->SetRotation(Quat::AngleAxis(std::atan2(ahead.x, ahead.z) * 57.2957795f, {0, 1, 0}));
    if (RigidBody* body = car.rigidbody()) {
        body->SetVelocity(ahead * 5.f);
        body->SetAngularVelocity({});
    }
    heldUp_ = 0;
    return true;
}

}  // namespace engine
