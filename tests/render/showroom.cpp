/*
 * Sets up a still scene for looking at cars and reads the car table that supplies them.
 * BuildShowroom comes first, PlaceCar then adds cars to the same engine, and LookAt aims the eye
 * that BuildShowroom returned. Time stands still here, so a car has to be put at its resting
 * height, as it will not settle there.
 */
#include "tests/render/showroom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/car_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace render_test {

Showroom BuildShowroom(engine::Engine& e) {
    Showroom room;
    engine::GameObject* floor = e.CreateObject("Floor");
    auto* r = floor->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::PrimitiveMesh::Plane;
    r->size = {200, 1, 200};
    auto* m = floor->AddComponent<engine::Material>();
    m->color = {0.9f, 0.9f, 0.92f, 1};
    m->mainTexture = "Concrete";
    engine::GameObject* sun = e.CreateObject("Directional Light");
    sun->SetRotation(engine::Quat::Euler({50, -35, 0}));
    room.sun = sun->AddComponent<engine::Light>();
    room.eye = e.CreateObject("Main Camera");
    room.eye->AddComponent<engine::Camera>()->fieldOfView = 40;
    e.SetTimeScale(0);
    return room;
}

void LookAt(engine::GameObject* eye, engine::Vec3 from, engine::Vec3 at) {
    // Yaw is measured from +z towards +x, and pitch is negated because a positive one tips the
    // view down. From (0, 3, -3) to the origin, d is (0, -3, 3), which gives yaw 0 and pitch 45.
    engine::Vec3 d = at - from;
    float yaw = std::atan2(d.x, d.z) * 57.2957795f;
    float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.2957795f;
    eye->SetPosition(from);
    eye->SetRotation(engine::Quat::Euler({pitch, yaw, 0}));
}

std::vector<content::CarModel> TableCars() {
    engine::Assets assets(DRIFT_ASSETS_DIR);
    std::vector<content::CarModel> cars;
    std::string error;
    EXPECT_TRUE(content::ReadCarTable(assets, cars, error)) << error;
    return cars;
}

engine::GameObject* PlaceCar(engine::Engine& e, const content::CarModel& model, engine::Vec3 at, float yaw) {
    engine::GameObject* car = content::BuildCar(e, model, content::CarRole::Player);
    car->localPosition = at + engine::Vec3{0, content::kRestHeight, 0};
    // Turns about the upright axis only, so the height set above still holds.
    car->localRotation = engine::Quat::AngleAxis(yaw, {0, 1, 0});
    // This only switches meshes on. Others stay as BuildCar left them.
    for (auto* wheel : car->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (wheel->gameObject()->CompareTag("Wheel1")) wheel->SetEnabled(true);
    return car;
}

}  // namespace render_test
