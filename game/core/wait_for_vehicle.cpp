#include "game/core/wait_for_vehicle.h"

namespace game {

engine::TimedSequence WaitForVehicle(engine::Engine* engine, VehicleRef* vehicle, float seconds) {
    co_await engine::Wait(seconds);
    *vehicle = engine::VehicleController::ActivePlayerCar(*engine);
}

}  // namespace game
