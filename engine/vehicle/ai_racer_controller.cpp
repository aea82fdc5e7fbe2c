#include "engine/vehicle/ai_racer_controller.h"

#include <limits>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

namespace {
// Aim a little under the zone's speed, so that the car stays below it.
constexpr float kZoneMargin = 4;  // km/h
constexpr float kCrawl = 4;       // km/h: slower than this while it means to go faster, it is held up
constexpr float kPutAhead = 6;    // metres on along its line where a held-up car is set down
}  // namespace

void AIRacerController::Update() {
    RacingLine* line = path.Get();
    auto* car = GetComponent<VehicleController>();
    if (!line || !car || line->count() < 2) return;
    const float along = line->Project(gameObject()->position());
    const bool turnedRound = Dot(line->DirectionAt(along), gameObject()->forward()) < 0;
    const bool held = std::fabs(car->speed) < kCrawl && targetSpeed > 2 * kCrawl;
    heldUp_ = (held || turnedRound) ? heldUp_ + engine().time().deltaTime : 0;
    if (heldUp_ >= stuckTime) PutBack(*line);
}

void AIRacerController::PutBack(RacingLine& line) {
    GameObject* o = gameObject();
    const float d = line.Wrap(line.Project(o->position()) + kPutAhead);
    const Vec3 ahead = line.DirectionAt(d);
    o->SetPosition(line.PointAt(d) + Vec3{0, 1, 0});
    o->SetRotation(Quat::AngleAxis(std::atan2(ahead.x, ahead.z) * 57.2957795f, {0, 1, 0}));
    if (auto* body = GetComponent<RigidBody>()) {
        body->SetVelocity(ahead * 5.f);
        body->SetAngularVelocity({});
    }
    heldUp_ = 0;
    ++recoveries;
}

VehicleInput AIRacerController::Drive(const DriverView& view, float dt) {
    RacingLine* line = path.Get();
    if (!line) {
        line = engine().FindObjectOfType<RacingLine>();
        path = line;
    }
    if (!line) {
        VehicleInput hold;
        hold.brake = 1;
        return hold;
    }
    float cap = std::numeric_limits<float>::infinity();
    if (maxSpeed > 0) cap = maxSpeed / 3.6f;
    if (brakeZoneActive) cap = std::min(cap, std::max(1.f, brakeZoneSpeed - kZoneMargin) / 3.6f);
    driver_.cornerGrip = cornerGrip;
    driver_.drifts = drifts;
    VehicleInput in = driver_.Drive(view, *line, dt, cap);
    targetSpeed = driver_.targetSpeed() * 3.6f;
    progress = driver_.progress();
    return in;
}

void AIRacerController::Describe(Schema<AIRacerController>& s) {
    s.Doc("drives the car on its object along a racing line while enabled; disabled, the car stands still");
    s.Field("path", &AIRacerController::path, "the RacingLine to follow; empty: the first one in the scene");
    s.Field("stuckTime", &AIRacerController::stuckTime, "seconds held up or turned round before it is put back on its line");
    s.State("recoveries", &AIRacerController::recoveries, "how often it was put back on its line");
    s.Field("brakeZoneActive", &AIRacerController::brakeZoneActive, "while set, the car keeps below brakeZoneSpeed");
    s.Field("brakeZoneSpeed", &AIRacerController::brakeZoneSpeed, "km/h");
    s.Field("maxSpeed", &AIRacerController::maxSpeed, "km/h it never goes above; 0: no limit of its own");
    s.Field("cornerGrip", &AIRacerController::cornerGrip, "sideways acceleration it takes bends at, m/s²");
    s.Field("drifts", &AIRacerController::drifts, "slides through tight bends");
    s.State("targetSpeed", &AIRacerController::targetSpeed, "km/h it aims for now");
    s.State("progress", &AIRacerController::progress, "metres along its line");
}

}  // namespace engine
