// The test track as a player finds it: the car drifts round the loop on autopilot at either
// physics rate, the world ends at a wall, R puts the car back on the road, shift boosts.
#include <gtest/gtest.h>

#include <cmath>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trigger_counter.h"
#include "engine/vehicle/racing_line.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_recovery.h"

using namespace engine;

namespace {

// Loads the built "Test Track" scene into an engine, drives the car by setting input axes and
// stepping frames, and judges it mostly by its distance from the racing line. Load has to come
// first in a test, as it finds the car that the other helpers and checks use. Frames are 1/60 s
// throughout; the physics rate changes only the fixed step inside them.
class TestTrack : public ::testing::Test {
protected:
    void Load(float physicsHz = 60) {
        engine.assets().SetRoot(DRIFT_ASSETS_DIR);
        physics::Install(engine).SetFixedTimeStep(1.f / physicsHz);
        content::AddBuiltContent(engine);
        engine.LoadSceneNow("Test Track");
        engine.Frame(1.f / 60);
        car = engine.FindObjectOfType<VehicleController>();
        ASSERT_NE(car, nullptr);
    }
    void Hold(float steer, float throttle, float handbrake = 0, float nitro = 0) {
        Input& in = engine.input();
        in.SetAxis(axis::kHorizontal, steer);
        in.SetAxis(axis::kThrottle, throttle);
        in.SetAxis(axis::kHandbrake, handbrake);
        in.SetAxis(axis::kNitro, nitro);
    }
    void Run(float seconds) {
        // Rounds to the nearest frame, so a product that lands just under a whole number does not
        // lose one: 0.1 s gives about 6.5, cut to 6 frames.
        for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) engine.Frame(1.f / 60);
    }
    float OffTheLoop() const {
        const RacingLine* line = engine.FindObjectOfType<RacingLine>();
        Vec3 at = car->gameObject()->position();
        Vec3 on = line->PointAt(line->Project(at));
        // Height is dropped from both points, which leaves the distance across the ground.
        at.y = on.y = 0;
        return Distance(at, on);
    }
    Engine engine;
    VehicleController* car = nullptr;
};

class TestTrackRates : public TestTrack, public ::testing::WithParamInterface<float> {};

TEST_P(TestTrackRates, TheAutopilotDriftsRoundTheLoop) {
    Load(GetParam());
    car->SetAutopilot(true, engine.FindObjectOfType<RacingLine>());
    int driftingFrames = 0, drifts = 0;
    bool was = false;
    for (int i = 0; i < 60 * 60; ++i) {
        engine.Frame(1.f / 60);
        if (car->isDrifting) ++driftingFrames;
        // Counts the starts of slides, not their length: a slide of 30 frames adds 30 to
        // driftingFrames but 1 to drifts.
        if (car->isDrifting && !was) ++drifts;
        was = car->isDrifting;
    }
    EXPECT_GE(engine.FindObjectOfType<TriggerCounter>()->entries, 2) << "two laps in a minute";
    EXPECT_GE(drifts, 4) << "a slide in the bends of each lap";
    EXPECT_GT(driftingFrames, 60) << "slides that last";
    EXPECT_LT(OffTheLoop(), 8);
}

INSTANTIATE_TEST_SUITE_P(PhysicsRates, TestTrackRates, ::testing::Values(60.f, 120.f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Hz"; });

TEST_F(TestTrack, TheWorldEndsAtAWallAndRPutsTheCarBackOnTheRoad) {
    Load();
    // Flat out across the grass toward the world's edge, nitro and all.
    Hold(0, 1, 0, 1);
    // Half a turn about the upright axis points the car's forward, +Z, at -Z, which is why the
    // wall is checked on negative z.
    car->gameObject()->SetRotation(Quat::AngleAxis(180, {0, 1, 0}));  // facing south, off the loop
    Run(25);
    const Vec3 at = car->gameObject()->position();
    EXPECT_GT(at.y, -1) << "still on the ground";
    EXPECT_GT(at.z, -200) << "held by the wall";
    EXPECT_LT(at.z, -150) << "it got there";
    // Being this far out first is what gives the later check, within 1 of the loop, its meaning:
    // only the reset can have closed the gap.
    EXPECT_GT(OffTheLoop(), 50);

    Hold(0, 0);
    // The button stays down for six frames, yet one recovery is expected at the end, so holding it
    // must not put the car back again and again.
    engine.input().SetButton(button::kReset, true);
    Run(0.1f);
    engine.input().SetButton(button::kReset, false);
    Run(2);
    EXPECT_LT(OffTheLoop(), 1) << "back on the road";
    EXPECT_LT(car->rigidbody()->velocity().Length(), 1.f) << "and at rest";
    const Vec3 along = engine.FindObjectOfType<RacingLine>()->DirectionAt(
        engine.FindObjectOfType<RacingLine>()->Project(car->gameObject()->position()));
    // A dot product above 0.9 allows about 25 degrees between the car's nose and the line's
    // direction.
    EXPECT_GT(Dot(car->gameObject()->rotation() * Vec3{0, 0, 1}, along), 0.9f) << "facing along it";
    EXPECT_EQ(engine.FindObjectOfType<VehicleRecovery>()->recoveries, 1);
}

TEST_F(TestTrack, ACarOnItsRoofIsPutBackOnItsWheels) {
    Load();
    car->gameObject()->SetRotation(Quat::AngleAxis(180, {0, 0, 1}));
    // No button is pressed here: the recovery has to notice the roof by itself, and to act once
    // only.
    Run(5);
    EXPECT_GT(Dot(car->gameObject()->rotation() * Vec3{0, 1, 0}, Vec3{0, 1, 0}), 0.9f);
    EXPECT_EQ(engine.FindObjectOfType<VehicleRecovery>()->recoveries, 1);
}

TEST_F(TestTrack, TheCarHasNitroSoShiftBoosts) {
    Load();
    EXPECT_TRUE(car->nitroFitted);
    const float full = car->nitroAmount;
    EXPECT_GT(full, 0);
    Hold(0, 1, 0, 1);
    Run(1);
    EXPECT_TRUE(car->isBoosting);
    EXPECT_LT(car->nitroAmount, full);
}

}  // namespace
