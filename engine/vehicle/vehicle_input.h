#pragma once
// What a driver does with the controls in one physics step.
namespace engine {

struct VehicleInput {
    float steer = 0;      // -1 left .. 1 right
    float throttle = 0;   // 0 .. 1
    float brake = 0;      // 0 .. 1; held at a standstill it reverses
    float handbrake = 0;  // 0 .. 1
    float nitro = 0;      // 0 .. 1
    bool parked = false;  // nobody drives: the brakes hold the car, and it never reverses
};

}  // namespace engine
