#pragma once
// Getting a car that drives itself going again: one wedged against a wall or turned round for a
// while is put back on its line a few metres on, facing the way, rolling.
#include "engine/core/game_object.h"
#include "engine/vehicle/racing_line.h"

namespace engine {

class VehicleController;

class LineRecovery {
public:
    // Watches the car each frame; true when it was put back.
    bool Watch(VehicleController& car, RacingLine& line, float targetSpeedKmh, float dt, float stuckTime);

private:
    float heldUp_ = 0;
};

}  // namespace engine
