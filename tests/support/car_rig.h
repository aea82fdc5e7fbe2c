#pragma once
// One car from a car-table row on flat ground, driven by holding the input axes as a player
// would.
#include "content/car_model.h"
#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_controller.h"

namespace testing_support {

class CarRig {
public:
    explicit CarRig(float physicsHz = 60, const content::CarModel& model = DefaultModel());
    static content::CarModel DefaultModel();

    void Hold(float steer, float throttle, float brake = 0, float handbrake = 0, float nitro = 0);
    void Run(float seconds);
    void Frame() { engine.Frame(1.f / 60); }
    float Speed() const { return controller->speed / 3.6f; }  // m/s
    // Straight ahead to `target` m/s with a simple cruise control.
    void ReachSpeed(float target);
    // The car's heading about the vertical, degrees, unwrapped by the caller.
    float Heading() const;

    engine::Engine engine;
    engine::GameObject* car;
    engine::VehicleController* controller;
};

}  // namespace testing_support
