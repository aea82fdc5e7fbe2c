#pragma once
// A plain stage for looking at cars: a light floor, a sun with soft shadows and a camera
// that can be put anywhere. Nothing moves: the time scale is 0.
#include "content/car_model.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"

namespace render_test {

struct Showroom {
    engine::GameObject* eye = nullptr;
    engine::Light* sun = nullptr;
};

Showroom BuildShowroom(engine::Engine& engine);
// Puts the eye at `from`, looking at `at`.
void LookAt(engine::GameObject* eye, engine::Vec3 from, engine::Vec3 at);
// Every car of the table, or an empty list with a failure reported.
std::vector<content::CarModel> TableCars();
// The player's version of the car resting on the floor at `at`, turned `yaw` degrees,
// showing wheel style 1.
engine::GameObject* PlaceCar(engine::Engine& engine, const content::CarModel& model, engine::Vec3 at, float yaw = 0);

}  // namespace render_test
