#pragma once
// Puts the player's car back on the road: when the "Reset" button goes down (R, a gamepad's
// Y), when the car falls below `lowestHeight` (off the edge of the world) or when it has lain
// on its side or roof for `stuckTime`. Back on the road is the nearest point of `route`,
// facing along it, at rest; without a route the car is set upright where it is.
#include "engine/core/reflection.h"
#include "engine/vehicle/racing_line.h"

namespace engine {

class VehicleController;

class VehicleRecovery : public Component {
public:
    Ref<RacingLine> route;
    float lift = 1;              // metres above the road the car is set down
    float lowestHeight = -10;    // metres
    float stuckTime = 3;         // seconds on its side or roof
    int recoveries = 0;          // read-out: how often a car was put back

    void Update() override;
    // Puts `car` back now (the player's car when none is given); false without a car.
    bool Recover(VehicleController* car = nullptr);
    void RecoverPlayerCar() { Recover(); }
    static void Describe(Schema<VehicleRecovery>& s);

private:
    float upsideDown_ = 0;
};

}  // namespace engine
