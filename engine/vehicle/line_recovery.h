#pragma once
// Getting a car that drives itself going again: one wedged against a wall or turned round for a
// while is put back on its line a few metres on, facing the way, rolling, on a stretch clear of
// the other cars.
#include "engine/core/game_object.h"
#include "engine/vehicle/racing_line.h"

namespace engine {

class CarRoster;
class VehicleController;

class LineRecovery {
public:
    // Watches the car each frame; `meantSpeedKmh` is what it would go at with the road to
    // itself. True when it was put back.
    bool Watch(VehicleController& car, RacingLine& line, float meantSpeedKmh, float dt, float stuckTime,
               const CarRoster* roster = nullptr);

private:
    float heldUp_ = 0;
    float along_ = -1;  // where on its line the car was last frame; < 0: not yet known
};

}  // namespace engine
