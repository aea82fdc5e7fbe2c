/*
 * Spawns the car that the stored number selects, enables the chassis in the scene and, for a race,
 * starts a timed release of the player and the opponents. The visible countdown runs separately:
 * Update adds up its own clock and picks the step to show, while StartRace waits its three seconds
 * by itself. The two share no state, so a change to one timing has to be matched in the other.
 */
#include "game/play/car_instantiate.h"

#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/chassis.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/car_tags.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace game {

namespace {

// Turns one of the first three steps on and the others off. Entries after the third are left
// alone.
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& steps, size_t shown) {
    for (size_t i = 0; i < steps.size() && i < 3; ++i)
        if (steps[i]) steps[i]->SetActive(i == shown);
}

}  // namespace

void CarInstantiate::Start() {
    int c = Store().ReadInt(key::carnumber);
    if (c < 0 || c >= static_cast<int>(Cars.size())) {
        engine().log().Error("race spawner: car number " + std::to_string(c) + " is not in the list; spawning the first");
        c = 0;
    }
    // The fallback to 0 is also taken with an empty list, so emptiness has to be tested again
    // before indexing.
    if (!Cars.empty() && Cars[static_cast<size_t>(c)] && Place) {
        engine::GameObject* car = engine().Instantiate(*Cars[static_cast<size_t>(c)], Place->position(), Place->rotation());
        for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject()->CompareTag(stockWheels)) r->SetEnabled(true);
    }
    // Comes after the spawn so that the new car's chassis is among those found.
    for (auto* chassis : engine().FindObjectsOfTypeAll<engine::Chassis>()) chassis->SetEnabled(true);
    if (ThisIsRace) StartSequence(StartRace());
}

TimedSequence CarInstantiate::StartRace() {
    co_await Wait(3.f);
    // The player is looked up when the wait ends. A missing car or controller skips only this
    // step, and the opponents still go.
    if (engine::GameObject* player = engine().FindWithTag(kPlayerTag))
        if (auto* car = player->GetComponent<engine::VehicleController>()) car->controlEnabled = true;
    for (auto* opponent : engine().FindObjectsOfTypeAll<engine::AIRacerController>()) opponent->SetEnabled(true);
}

void CarInstantiate::Update() {
    TimeRace += engine().time().deltaTime;
    // A later test overrides an earlier one within the same frame: at 2.4 s the first call shows
    // step 0, then the second leaves step 1 as the one shown. From 3 s on it is step 2 that stays.
    if (TimeRace >= 1) ShowOnly(Number, 0);
    if (TimeRace >= 2) ShowOnly(Number, 1);
    if (TimeRace >= 3) ShowOnly(Number, 2);
}

void CarInstantiate::Describe(engine::Schema<CarInstantiate>& s) {
    s.Doc("spawns the previewed car at a fixed place, counts down and, in a race, releases every car at 3 s");
    s.Field("Cars", &CarInstantiate::Cars, "car templates in the preview garage's order");
    s.Field("Number", &CarInstantiate::Number, "the three countdown steps, shown one at a time from 1 s");
    s.Field("Place", &CarInstantiate::Place, "where the car is spawned, facing its way");
    s.Field("ThisIsRace", &CarInstantiate::ThisIsRace, "true: the player and the opponents are released at 3 s");
    s.Field("stockWheels", &CarInstantiate::stockWheels, "the wheel style the spawned car shows");
    s.State("TimeRace", &CarInstantiate::TimeRace, "game seconds since the scene started");
}

}  // namespace game
