/*
 * Splits the work between a per-step Drive and a per-frame Update that share driver_. Drive picks
 * the line, turns the km/h limits into one cap in m/s and has driver_ work out the controls.
 * Update compares the car's motion with the road speed driver_ reports, and recovery_ moves the
 * car when it has been stuck too long. The public state fields are copies taken from driver_ after
 * each driven step.
 */
#include "engine/vehicle/ai_racer_controller.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/vehicle/car_roster.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

namespace {
// Aim a little under the zone's speed, so that the car stays below it.
constexpr float kZoneMargin = 4;  // km/h
}  // namespace

void AIRacerController::Update() {
    RacingLine* line = path.Get();
    auto* car = GetComponent<VehicleController>();
    // Watch counts the stuck time and moves the car itself; true means it has just done so.
    // Nothing is watched while path is empty.
    if (line && car &&
        recovery_.Watch(*car, *line, driver_.roadSpeed() * 3.6f, engine().time().deltaTime, stuckTime, &CarRoster::Of(engine()))) {
        ++recoveries;
        // The car has jumped along the line, so what the driver kept from its old place is
        // dropped.
        driver_.Reset();
    }
}

VehicleInput AIRacerController::Drive(const DriverView& view, float dt) {
    RacingLine* line = path.Get();
    if (!line) {
        line = engine().FindObjectOfType<RacingLine>();
        // Kept, so the scene is not searched at every step, and so that Update, which reads path
        // alone, can watch the car.
        path = line;
    }
    if (!line) {
        VehicleInput hold;
        // With no line at all the car brakes rather than coasts, and the search is repeated at the
        // next step.
        hold.brake = 1;
        return hold;
    }
    // Infinity means no limit, so the tighter of the limits below wins by a plain minimum.
    float cap = std::numeric_limits<float>::infinity();
    if (maxSpeed > 0) cap = maxSpeed / 3.6f;
    // A zone of 50 km/h gives (50 - 4) / 3.6 = 12.8 m/s. The floor of 1 km/h keeps a very slow
    // zone from giving a cap of zero or less.
    if (brakeZoneActive) cap = std::min(cap, std::max(1.f, brakeZoneSpeed - kZoneMargin) / 3.6f);
    // Handed over at each step, so a change made while driving takes effect at the next one.
    driver_.cornerGrip = cornerGrip;
    driver_.drifts = drifts;
    driver_.LookOutFor(&CarRoster::Of(engine()), gameObject());
    VehicleInput in = driver_.Drive(view, *line, dt, cap);
    targetSpeed = driver_.targetSpeed() * 3.6f;
    progress = driver_.progress();
    lateral = driver_.lateral();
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
    s.State("lateral", &AIRacerController::lateral, "metres right of its line it makes for, to pass or keep clear");
}

}  // namespace engine
