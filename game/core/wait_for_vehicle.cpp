#include "game/core/wait_for_vehicle.h"

namespace game {

// After `seconds` of game time `vehicle` holds the player's car: the one spawned last, never
// one the computer drives. Nothing is bound while the scene has no player's car.
TimedSequence Script::WaitForVehicle(VehicleRef* vehicle, float seconds) {
    co_await Wait(seconds);
    *vehicle = engine::VehicleController::ActivePlayerCar(engine());
}

}  // namespace game
