// How the player's car feels to drive, in figures: how quick it is off the line, how a held
// key steers, that a plain turn does not spin it and that a handbrake entry holds a drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/car_model.h"
#include "engine/data/assets.h"
#include "tests/support/car_rig.h"

using namespace engine;
using testing_support::CarRig;

namespace {

// Heading changes of one frame, kept in -180 .. 180 so that they add up across the wrap.
class TurnMeter {
public:
    explicit TurnMeter(const CarRig& rig) : rig_(rig), last_(rig.Heading()) {}
    float Update() {
        float d = rig_.Heading() - last_;
        last_ += d;
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        total_ += d;
        return std::fabs(total_);
    }

private:
    const CarRig& rig_;
    float last_;
    float total_ = 0;
};

float FrontWheelAngle(const CarRig& rig) { return rig.controller->FL.Get()->steerAngle; }

class DrivingFeel : public ::testing::TestWithParam<float> {};

TEST_P(DrivingFeel, FullLockForHalfASecondAt60TurnsTheCarWithoutSpinningIt) {
    CarRig rig(GetParam());
    rig.ReachSpeed(60 / 3.6f);
    TurnMeter turn(rig);
    float whileHeld = 0, peakSlide = 0;
    for (int i = 0; i < 60 * 3; ++i) {  // a keyboard player: the key for 0.5 s, throttle all along
        rig.Hold(i < 30 ? -1.f : 0.f, 1);
        rig.Frame();
        float turned = turn.Update();
        if (i < 30) whileHeld = turned;
        peakSlide = std::max(peakSlide, std::fabs(rig.controller->driftAngle));
    }
    EXPECT_GT(whileHeld, 5);   // it does turn
    EXPECT_LT(whileHeld, 45);
    EXPECT_LT(turn.Update(), 45);  // and settles once the key is let go
    EXPECT_LT(peakSlide, 0.5f);
}

TEST_P(DrivingFeel, AHandbrakeEntryAt70WithCountersteerAndThrottleHoldsADrift) {
    CarRig rig(GetParam());
    rig.ReachSpeed(70 / 3.6f);
    TurnMeter turn(rig);
    float longest = 0, run = 0, turned = 0;
    for (int i = 0; i < 60 * 3; ++i) {
        const float slip = rig.controller->driftAngle;
        if (i < 18)  // turned in on the handbrake
            rig.Hold(1, 0.3f, 0, 1);
        else  // then countersteer toward the travel and hold the angle with the throttle
            rig.Hold(std::clamp(-slip, -1.f, 1.f), std::clamp(0.6f + 2 * (0.4f - std::fabs(slip)), 0.f, 1.f));
        rig.Frame();
        turned = turn.Update();
        run = rig.controller->isDrifting ? run + 1 / 60.f : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 2.f);
    EXPECT_LT(turned, 180);
}

INSTANTIATE_TEST_SUITE_P(PhysicsRates, DrivingFeel, ::testing::Values(60.f, 120.f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Hz"; });

TEST(DrivingFeel, AHeldKeyEasesTheWheelsInAndOutAndTheLockFallsWithSpeed) {
    CarRig rig;
    rig.Run(0.5f);
    rig.Hold(1, 0);
    rig.Frame();
    const float lock = rig.controller->maxSteerAngle;
    EXPECT_GT(FrontWheelAngle(rig), 0);
    EXPECT_LT(FrontWheelAngle(rig), 0.2f * lock);  // one frame in: only a little
    rig.Run(0.4f);
    EXPECT_NEAR(FrontWheelAngle(rig), lock, 0.5f);
    rig.Hold(0, 0);
    rig.Frame();
    EXPECT_GT(FrontWheelAngle(rig), 0.5f * lock);  // let go: back over a few frames
    rig.Run(0.3f);
    EXPECT_NEAR(FrontWheelAngle(rig), 0, 0.5f);

    float previous = lock;
    for (float kmh : {40.f, 80.f, 120.f}) {
        CarRig moving;
        moving.ReachSpeed(kmh / 3.6f);
        moving.Hold(1, 0.5f);
        moving.Run(0.3f);
        EXPECT_LT(FrontWheelAngle(moving), previous) << kmh << " km/h";
        previous = FrontWheelAngle(moving);
    }
    EXPECT_LT(previous, 0.4f * lock);
}

TEST(DrivingFeel, EveryCarOfTheTableReaches100From0In5To9Seconds) {
    Assets assets(DRIFT_ASSETS_DIR);
    std::vector<content::CarModel> cars;
    std::string error;
    ASSERT_TRUE(content::ReadCarTable(assets, cars, error)) << error;
    for (const content::CarModel& model : cars) {
        CarRig rig(60, model);
        rig.Run(0.5f);
        rig.Hold(0, 1);
        float seconds = 0;
        while (rig.controller->speed < 100 && seconds < 20) {
            rig.Frame();
            seconds += 1 / 60.f;
        }
        EXPECT_GE(seconds, 5) << model.name;
        EXPECT_LE(seconds, 9) << model.name;
    }
}

}  // namespace
