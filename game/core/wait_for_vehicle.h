#pragma once
// How a component binds to the player's car: it waits, then takes the player's car that the
// scene holds. Run it with the component's StartSequence, so it ends with the component.
#include "engine/core/engine.h"
#include "engine/seq/timed_sequence.h"
#include "engine/vehicle/vehicle_controller.h"

namespace game {

using VehicleRef = engine::Ref<engine::VehicleController>;

// After `seconds` of game time, `vehicle` holds the player's car (the one spawned last; a car
// driven by the computer never). Nothing is bound while the scene has no player's car.
engine::TimedSequence WaitForVehicle(engine::Engine* engine, VehicleRef* vehicle, float seconds = 1);

}  // namespace game
