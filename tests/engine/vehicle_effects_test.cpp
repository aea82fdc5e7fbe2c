// What a car shows of its driving: smoke and skid marks while it slides and not while it
// drives straight, pools that stay within their caps however long the slide, brake lights
// while braking and the nitro flame while boosting.
#include <gtest/gtest.h>

#include <cmath>

#include "content/car_builder.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/ground_marks.h"
#include "engine/render/smoke.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_effects.h"

using namespace engine;

namespace {

// Builds a player's car on flat ground, drives it through the input axes and reads back what its
// effects left behind. Smoke and skid marks sit in pools reached through the engine, each with a
// running total and a current content; brake lights and flames are read from the car's
// VehicleEffects. Drive sets all five axes on each call, so no input lingers from the call before.
class EffectsRig : public ::testing::Test {
protected:
    void SetUp() override {
        physics::Install(engine);
        GameObject* ground = engine.CreateObject("Ground");
        ground->localPosition = {0, -0.5f, 0};
        ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
        content::CarModel model;
        model.nitro = 100;
        car = content::BuildCar(engine, model, content::CarRole::Player);
        car->localPosition.y = content::kRestHeight;
        controller = car->GetComponent<VehicleController>();
        // Without this the controller ignores the axes and the car would stand still.
        controller->controlEnabled = true;
        effects = car->GetComponent<VehicleEffects>();
        ASSERT_NE(effects, nullptr);
    }
    void Drive(float seconds, float steer, float throttle, float brake = 0, float handbrake = 0, float nitro = 0) {
        Input& in = engine.input();
        in.SetAxis(axis::kHorizontal, steer);
        in.SetAxis(axis::kThrottle, throttle);
        in.SetAxis(axis::kBrake, brake);
        in.SetAxis(axis::kHandbrake, handbrake);
        in.SetAxis(axis::kNitro, nitro);
        for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) engine.Frame(1.f / 60);
    }
    // Up to about 20 m/s gently, so the tyres never spin up.
    void Cruise() {
        // Drives one frame at a time so the speed is checked after each. The speed is in km/h: 72
        // / 3.6 = 20 m/s. The limit of 1200 frames, 20 seconds, ends the loop if the car never
        // gets there.
        for (int i = 0; i < 60 * 20 && controller->speed < 72; ++i) Drive(1.f / 60, 0, 0.45f);
    }
    uint64_t Puffs() { return Smoke::Of(engine).emitted(); }
    uint64_t Marks() { return GroundMarks::Of(engine).laid(); }

    Engine engine;
    GameObject* car = nullptr;
    VehicleController* controller = nullptr;
    VehicleEffects* effects = nullptr;
};

TEST_F(EffectsRig, ASlideSmokesAndMarksTheGroundButDrivingStraightDoesNot) {
    Cruise();
    // The totals are taken after the run-up, so anything given off while pulling away does not
    // count against the straight drive.
    const uint64_t puffs = Puffs(), marks = Marks();
    Drive(3, 0, 0.5f);
    EXPECT_EQ(Puffs(), puffs) << "smoke while driving straight";
    EXPECT_EQ(Marks(), marks) << "skid marks while driving straight";
    // Full lock with the handbrake for 21 frames breaks the car loose; opposite steering under
    // power then carries the slide on.
    Drive(0.35f, 1, 0.2f, 0, 1);
    Drive(1.2f, -0.5f, 0.8f);
    EXPECT_GT(Puffs(), puffs + 10) << "no smoke from the slide";
    EXPECT_GT(Marks(), marks + 5) << "no skid marks from the slide";
}

TEST_F(EffectsRig, LongSlidesStayWithinThePoolsCaps) {
    Smoke& smoke = Smoke::Of(engine);
    GroundMarks& marks = GroundMarks::Of(engine);
    // The caps are lowered so that one long slide overflows them. The totals below must pass the
    // caps first, or the size checks would hold even for pools that never filled.
    smoke.capacity = 40;
    marks.capacity = 30;
    Cruise();
    // Doughnuts on the handbrake for a good while.
    Drive(8, 1, 1, 0, 1);
    EXPECT_GT(smoke.emitted(), 40u);
    EXPECT_GT(marks.laid(), 30u);
    EXPECT_LE(smoke.puffs().size(), 40u);
    EXPECT_LE(marks.marks().size(), 30u);
}

TEST_F(EffectsRig, BrakeLightsLightWhileBrakingAndTheFlameBurnsWithTheNitro) {
    Material* lights = effects->brakeLights.Get();
    ASSERT_NE(lights, nullptr);
    ASSERT_FALSE(effects->nitroFlames.empty());
    Cruise();
    // A copy of the colour, not a reference, since the material itself changes while the car
    // brakes.
    const Color resting = lights->emission;
    Drive(0.5f, 0, 0, 1);
    EXPECT_TRUE(effects->braking);
    EXPECT_GT(lights->emission.r, resting.r + 0.5f);
    Drive(0.5f, 0, 0.5f);
    // Exact equality: letting go of the brake must bring back the very same colour, not one close
    // to it.
    EXPECT_EQ(lights->emission, resting);
    for (auto& f : effects->nitroFlames) EXPECT_FALSE(f->activeSelf());
    Drive(0.5f, 0, 1, 0, 0, 1);
    // Makes sure the car is truly boosting before its flames are judged.
    ASSERT_TRUE(controller->isBoosting);
    for (auto& f : effects->nitroFlames) EXPECT_TRUE(f->activeSelf());
    // The throttle stays fully open and only the nitro is let go, so the flame must follow the
    // nitro and not the throttle.
    Drive(0.5f, 0, 1);
    for (auto& f : effects->nitroFlames) EXPECT_FALSE(f->activeSelf());
}

}  // namespace
