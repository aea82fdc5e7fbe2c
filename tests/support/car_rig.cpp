/*
 * Puts one built car on a flat ground box and lets tests drive it through the engine's input axes.
 * Hold sets the axes, and Run and ReachSpeed then step frames of 1/60 s whatever physics rate was
 * chosen.
 */
#include "tests/support/car_rig.h"

#include <algorithm>
#include <cmath>

#include "content/car_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace testing_support {

using namespace engine;

content::CarModel CarRig::DefaultModel() {
    content::CarModel model;
    model.name = "Test Car";
    return model;
}

CarRig::CarRig(float physicsHz, const content::CarModel& model) {
    physics::Install(engine).SetFixedTimeStep(1.f / physicsHz);
    GameObject* ground = engine.CreateObject("Ground");
    // Half the box's height of 1, which puts the top face at y = 0.
    ground->localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
    car = content::BuildCar(engine, model, content::CarRole::Player);
    car->localPosition.y = content::kRestHeight;
    controller = car->GetComponent<VehicleController>();
    controller->controlEnabled = true;
}

void CarRig::Hold(float steer, float throttle, float brake, float handbrake, float nitro) {
    Input& in = engine.input();
    in.SetAxis(axis::kHorizontal, steer);
    in.SetAxis(axis::kThrottle, throttle);
    in.SetAxis(axis::kBrake, brake);
    in.SetAxis(axis::kHandbrake, handbrake);
    in.SetAxis(axis::kNitro, nitro);
}

void CarRig::Run(float seconds) {
    // Rounds to whole frames: 0.11 s gives 6.6 + 0.5, so 7 frames.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) Frame();
}

void CarRig::ReachSpeed(float target) {
    // Ends after 1200 frames (20 s) even when the target was not reached.
    for (int i = 0; i < 60 * 20; ++i) {
        float e = target - Speed();
        // Full throttle from 1.6 m/s short; up to 1 m/s over, the car coasts.
        Hold(0, e > 0 ? std::min(1.f, e * 0.5f + 0.2f) : 0, e < -1 ? 0.5f : 0);
        Frame();
        if (i > 60 && std::fabs(e) < 0.3f) return;
    }
}

float CarRig::Heading() const {
    const Vec3 f = car->rotation() * Vec3{0, 0, 1};
    // 0 along +z, 90 along +x, jumping at ±180.
    return std::atan2(f.x, f.z) * 57.2957795f;
}

}  // namespace testing_support
