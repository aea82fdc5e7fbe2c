#pragma once
// How a component binds to the player's car: it waits, then takes the player's car that the
// scene holds. A component runs Script::WaitForVehicle with its StartSequence, so the wait
// ends with the component.
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/script.h"

namespace game {

using VehicleRef = engine::Ref<engine::VehicleController>;

}  // namespace game
