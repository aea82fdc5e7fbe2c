#include "engine/vehicle/autopilot.h"

#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

namespace {

VehicleController* PlayerCar(Engine& engine) {
    if (GameObject* tagged = engine.FindWithTag("Player"))
        if (auto* car = tagged->GetComponent<VehicleController>(); car && car->isPlayerCar()) return car;
    return VehicleController::ActivePlayerCar(engine);
}

}  // namespace

bool SetPlayerAutopilot(Engine& engine, bool on, std::string& whyNot) {
    VehicleController* car = PlayerCar(engine);
    if (!car) {
        whyNot = "there is no player's car in the scene";
        return false;
    }
    if (!on) {
        car->SetAutopilot(false, nullptr);
        return true;
    }
    RacingLine* line = engine.FindObjectOfType<RacingLine>();
    if (!line || line->count() < 2) {
        whyNot = "the scene has no racing line for the car to follow";
        return false;
    }
    car->SetAutopilot(true, line);
    return true;
}

}  // namespace engine
