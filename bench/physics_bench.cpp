// Physics and cars: the Test Track with one car on autopilot, thirteen cars with thirty loose
// boxes, one physics step, and one car's update of its four wheels.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/car_builder.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/register_engine.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/vehicle_controller.h"

namespace {

constexpr float kFrame = 1.f / 60;

std::unique_ptr<engine::Engine> TestTrack() {
    auto e = std::make_unique<engine::Engine>();
    e->assets().SetRoot(DRIFT_ASSETS_DIR);
    engine::physics::Install(*e);
    content::AddBuiltContent(*e);
    e->LoadSceneNow("Test Track");
    e->Frame(kFrame);
    std::string why;
    engine::SetPlayerAutopilot(*e, true, why);
    for (int i = 0; i < 120; ++i) e->Frame(kFrame);  // under way
    return e;
}

// Twelve opponents spread round the loop, all driving, and thirty boxes in the infield.
void AddTraffic(engine::Engine& e) {
    auto* line = e.FindObjectOfType<engine::RacingLine>();
    std::string error;
    for (int i = 1; i <= 12; ++i) {
        engine::GameObject* car = e.prefabs().Build(e, "Car_20 Racer", nullptr, error);
        float s = line->length() * static_cast<float>(i) / 13.f;
        engine::Vec3 at = line->PointAt(s), ahead = line->DirectionAt(s);
        car->localPosition = at + engine::Vec3{0, content::kRestHeight, 0};
        car->localRotation = engine::Quat::AngleAxis(std::atan2(ahead.x, ahead.z) * 57.2957795f, {0, 1, 0});
        car->GetComponent<engine::VehicleController>()->controlEnabled = true;
        auto* ai = car->GetComponent<engine::AIRacerController>();
        ai->drifts = true;
        ai->SetEnabled(true);
    }
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* box = e.CreateObject("Loose Box");
        box->localPosition = {-30.f + 2.f * static_cast<float>(i % 10), 0.5f + 1.f * static_cast<float>(i / 10), 8};
        box->AddComponent<engine::BoxCollider>();
        box->AddComponent<engine::RigidBody>()->mass = 20;
    }
    for (int i = 0; i < 120; ++i) e.Frame(kFrame);
}

// Keeps every car's tank full, so that a long measurement keeps measuring cars that drive
// (a tank lasts about 850 s of game time, and a benchmark may run for longer).
void Refuel(engine::Engine& e) {
    for (auto* car : e.FindObjectsOfType<engine::VehicleController>()) car->fuelTank = 40;
}

// Frames in batches of one simulated minute, refuelled between batches outside the timing.
void DriveFrames(benchmark::State& state, engine::Engine& e) {
    int frame = 0;
    for (auto _ : state) {
        e.Frame(kFrame);
        if (++frame % 3600 == 0) {
            state.PauseTiming();
            Refuel(e);
            state.ResumeTiming();
        }
    }
}

void ReportRealTime(benchmark::State& state) {
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}

void BM_TestTrackOneCarOnAutopilot(benchmark::State& state) {
    auto e = TestTrack();
    DriveFrames(state, *e);
    ReportRealTime(state);
}
BENCHMARK(BM_TestTrackOneCarOnAutopilot)->Unit(benchmark::kMicrosecond);

void BM_ThirteenCarsAndThirtyBoxes(benchmark::State& state) {
    auto e = TestTrack();
    AddTraffic(*e);
    DriveFrames(state, *e);
    ReportRealTime(state);
}
BENCHMARK(BM_ThirteenCarsAndThirtyBoxes)->Unit(benchmark::kMicrosecond);

// One fixed step of the world with its one car: the car's forces, Bullet's step, the
// contact walk.
void BM_OnePhysicsStep(benchmark::State& state) {
    auto e = TestTrack();
    auto* world = engine::physics::World(*e);
    for (auto _ : state) world->FixedPhase(*e, world->fixedTimeStep());
}
BENCHMARK(BM_OnePhysicsStep)->Unit(benchmark::kMicrosecond);

// One car's own work in a step: driver, gears, four suspension rays and tyres.
void BM_OneCarsWheelUpdate(benchmark::State& state) {
    auto e = TestTrack();
    auto* car = e->FindObjectOfType<engine::VehicleController>();
    const float dt = engine::physics::World(*e)->fixedTimeStep();
    for (auto _ : state) car->FixedStep(dt);
}
BENCHMARK(BM_OneCarsWheelUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
