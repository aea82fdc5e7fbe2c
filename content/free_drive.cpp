/*
 * Puts a player's car into the scene when it starts, standing at the chosen anchor, and switches
 * on what makes it drivable: the controls, the chassis and its stock wheels. If the car's prefab
 * cannot be built, the error is logged and the scene goes on without a car.
 */
#include "content/free_drive.h"

#include "content/car_builder.h"
#include "engine/core/engine.h"
#include "engine/data/prefab_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/chassis.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/car_tags.h"

namespace content {

void FreeDrive::Start() {
    std::string error;
    engine::GameObject* made = engine().prefabs().Build(engine(), car, nullptr, error);
    if (!made) {
        engine().log().Error("cannot place the car '" + car + "': " + error);
        return;
    }
    // Without an anchor the car stands where this component's own object is. The position is
    // raised because an anchor marks the ground, while the car's body rides above it.
    engine::GameObject* spot = at.Get() ? at.Get() : gameObject();
    made->localPosition = spot->position() + engine::Vec3{0, kRestHeight + 0.05f, 0};
    made->localRotation = spot->rotation();
    made->GetComponent<engine::VehicleController>()->controlEnabled = true;
    for (auto* chassis : made->GetComponentsInChildren<engine::Chassis>(true)) chassis->SetEnabled(true);
    // No garage setup reaches free driving: the car shows its first wheel style.
    for (auto* wheel : made->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (wheel->gameObject()->CompareTag(game::kStockWheelsTag)) wheel->SetEnabled(true);
}

void FreeDrive::Describe(engine::Schema<FreeDrive>& s) {
    s.Doc("places a player's car, ready to drive, at an anchor when the scene starts (free driving in a map)");
    s.Field("car", &FreeDrive::car, "the car's prefab name, from the car table");
    s.Field("at", &FreeDrive::at, "the anchor object it stands on, e.g. Map/Anchors/Spawn0");
}

}  // namespace content
