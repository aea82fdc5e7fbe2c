#pragma once
// Drives the VehicleController on its object along a RacingLine while enabled, racing the
// other cars (it passes where the road has room and holds back where it has not); disabled,
// the car stands still. A brake zone (brakeZoneActive with brakeZoneSpeed) keeps it below
// that speed until the flag is cleared.
#include "engine/core/reflection.h"
#include "engine/vehicle/line_recovery.h"
#include "engine/vehicle/racing_driver.h"

namespace engine {

class AIRacerController : public Component {
public:
    Ref<RacingLine> path;          // empty: the first racing line of the scene
    bool brakeZoneActive = false;
    float brakeZoneSpeed = 50;     // km/h
    float maxSpeed = 0;            // km/h; 0: as fast as the car goes
    float cornerGrip = 7.5f;       // sideways acceleration it takes bends at, m/s²
    bool drifts = false;           // slides through tight bends
    float stuckTime = 4;           // seconds held up or turned round before it is put back on its line

    float targetSpeed = 0;  // km/h, what it aims for now
    float progress = 0;     // metres along its line
    float lateral = 0;      // metres right of its line it makes for, to pass or to keep clear
    int recoveries = 0;     // how often it was put back on its line

    // The controls for one physics step of the car it drives.
    VehicleInput Drive(const DriverView& car, float dt);
    // A car wedged against a wall or turned round is put back on its line, facing the way.
    void Update() override;
    static void Describe(Schema<AIRacerController>& s);

private:
    RacingDriver driver_;
    LineRecovery recovery_;
};

}  // namespace engine
