#include "engine/vehicle/line_recovery.h"

#include <cmath>

#include "engine/physics/rigid_body.h"
#include "engine/vehicle/car_roster.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

namespace {
constexpr float kCrawl = 4;     // km/h: slower than this while it means to go faster, it is held up
constexpr float kPutAhead = 6;  // metres on along its line where a held-up car is set down
constexpr float kClearance = 7;  // metres from any other car the spot must be
constexpr int kTries = 10;       // spots looked at, kPutAhead apart
constexpr float kFollow = 40;    // metres either side of last frame's place it looks for the car on its line

bool Clear(const CarRoster* roster, const VehicleController& self, Vec3 spot) {
    if (!roster) return true;
    for (const VehicleController* other : roster->cars())
        if (other != &self && other->gameObject()->activeInHierarchy() &&
            Distance(other->gameObject()->position(), spot) < kClearance)
            return false;
    return true;
}
}  // namespace

bool LineRecovery::Watch(VehicleController& car, RacingLine& line, float meantSpeedKmh, float dt, float stuckTime,
                         const CarRoster* roster) {
    if (line.count() < 2) return false;
    GameObject* o = car.gameObject();
    // Near where it was last frame; the whole line the first time, or when it was moved off there.
    float along = line.Project(o->position(), along_, kFollow);
    if (along_ >= 0 && Distance(line.PointAt(along), o->position()) > kFollow / 2) along = line.Project(o->position());
    along_ = along;
    const bool turnedRound = Dot(line.DirectionAt(along), o->forward()) < 0;
    const bool held = std::fabs(car.speed) < kCrawl && meantSpeedKmh > 2 * kCrawl;
    heldUp_ = (held || turnedRound) ? heldUp_ + dt : 0;
    if (heldUp_ < stuckTime) return false;
    // Past the car it is stuck behind, if that is where it is stuck.
    float d = line.Wrap(along + kPutAhead);
    for (int i = 1; i < kTries && !Clear(roster, car, line.PointAt(d)); ++i) d = line.Wrap(along + kPutAhead * (i + 1));
    const Vec3 ahead = line.DirectionAt(d);
    o->SetPosition(line.PointAt(d) + Vec3{0, 1, 0});
    o->SetRotation(Quat::AngleAxis(std::atan2(ahead.x, ahead.z) * 57.2957795f, {0, 1, 0}));
    if (RigidBody* body = car.rigidbody()) {
        body->SetVelocity(ahead * 5.f);
        body->SetAngularVelocity({});
    }
    heldUp_ = 0;
    along_ = d;
    return true;
}

}  // namespace engine
