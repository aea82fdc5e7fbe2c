// The car model: drifting (and not), fuel, held controls, nitro, reversing, suspension and
// camber, the registry of the player's car, time scale and repeatability.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "content/car_builder.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/vehicle_controller.h"
#include "tests/support/car_rig.h"

using namespace engine;
using testing_support::CarRig;

namespace {

// Puts cars through manoeuvres in a CarRig: hold some inputs, step the engine, read the
// controller. The drift tests share Manoeuvre, which feeds the slip the car reports back into the
// steering and throttle functions each frame and sums the run up in a DriftRecord, where a frame
// of -1 means the car never drifted. They run at two physics rates, but frame numbers always count
// 1/60 s. The remaining tests set up rigs of their own and check one behaviour at a time.
struct DriftRecord {
    int firstDriftFrame = -1;
    int driftFrames = 0;
    int lastDriftFrame = -1;
    float peak = 0;
};

// `steer(frame, slip)` and `throttle(frame, slip)` drive for five seconds; slip is the right
// rear tyre's sideways skid as the car reports it.
template <class Steer, class Throttle, class Handbrake>
DriftRecord Manoeuvre(CarRig& rig, Steer steer, Throttle throttle, Handbrake handbrake) {
    DriftRecord r;
    for (int i = 0; i < 300; ++i) {
        // Read before the frame is stepped, so the driver reacts to the slip the previous frame
        // left, as a real one would.
        float slip = rig.controller->driftAngle;
        rig.Hold(steer(i, slip), throttle(i, slip), 0, handbrake(i));
        rig.engine.Frame(1.f / 60);
        r.peak = std::max(r.peak, std::fabs(rig.controller->driftAngle));
        if (rig.controller->isDrifting) {
            // The first frame is set once and the last is overwritten, so gaps do not show in
            // them: drifting in frames 10 to 19 and 30 to 39 gives first 10, last 39 and a count
            // of 20.
            if (r.firstDriftFrame < 0) r.firstDriftFrame = i;
            ++r.driftFrames;
            r.lastDriftFrame = i;
        }
    }
    return r;
}

// A driver who catches the slide: steer toward the travel, throttle to hold the angle.
float Countersteer(float slip) { return std::clamp(-1.5f * slip, -1.f, 1.f); }
// Full throttle up to a slip of 0.3, then less as the slide widens: 0.8 at a slip of 0.4 and
// nothing from 0.8 on. The size of the slip counts, not its side.
float HoldAngle(float slip) { return std::clamp(0.8f + 2 * (0.4f - std::fabs(slip)), 0.f, 1.f); }

class DriftTest : public ::testing::TestWithParam<float> {};

TEST_P(DriftTest, AHandbrakeTurnAt20DriftsWithinASecondAndTheFlagClearsAfterTheSlide) {
    CarRig rig(GetParam());
    rig.ReachSpeed(20);
    // For the first 20 frames, a third of a second, the car is thrown in with full lock, handbrake
    // and little throttle; after that the driver only catches the slide.
    DriftRecord r = Manoeuvre(
        rig, [](int i, float slip) { return i < 20 ? 1.f : Countersteer(slip); },
        [](int i, float slip) { return i < 20 ? 0.2f : HoldAngle(slip); }, [](int i) { return i < 20 ? 1.f : 0.f; });
    // Must hold before the next checks mean anything, since the -1 of a run without a drift would
    // pass both frame limits.
    ASSERT_GE(r.firstDriftFrame, 0);
    EXPECT_LT(r.firstDriftFrame, 60);
    EXPECT_GT(r.peak, 0.28f);
    EXPECT_LT(r.lastDriftFrame, 299);  // over by the end: the flag cleared
    EXPECT_FALSE(rig.controller->isDrifting);
}

TEST_P(DriftTest, PowerOverAtSpeedDrifts) {
    CarRig rig(GetParam());
    rig.ReachSpeed(15);
    // No handbrake here: 45 frames of full throttle with the wheel turned have to break the rear
    // loose by power alone.
    DriftRecord r = Manoeuvre(
        rig, [](int i, float slip) { return i < 45 ? 0.7f : Countersteer(slip); },
        [](int i, float slip) { return i < 45 ? 1.f : HoldAngle(slip); }, [](int) { return 0.f; });
    EXPECT_GE(r.firstDriftFrame, 0);
    EXPECT_GT(r.driftFrames, 20);
}

TEST_P(DriftTest, DrivingStraightOrTurningGentlyNeverDrifts) {
    struct Case {
        const char* what;
        float steer;
    };
    // Each case gets a fresh rig, so nothing from the straight run carries over into the turn.
    for (Case c : {Case{"straight", 0.f}, Case{"gentle turn", 0.1f}}) {
        CarRig rig(GetParam());
        rig.ReachSpeed(20);
        // The throttle holds the speed near 20: it gives 0.3 at 20, 0.8 at 19, and closes at 20.6.
        DriftRecord r = Manoeuvre(
            rig, [&](int, float) { return c.steer; }, [&](int, float) { return std::clamp((20 - rig.Speed()) * 0.5f + 0.3f, 0.f, 1.f); },
            [](int) { return 0.f; });
        EXPECT_EQ(r.driftFrames, 0) << c.what;
        // The slip itself must stay small too, so a car that slid just short of raising the flag
        // would still fail.
        EXPECT_LT(r.peak, 0.1f) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsRates, DriftTest, ::testing::Values(60.f, 120.f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Hz"; });

TEST(Vehicle, FuelBurnsWhileDrivingAndStopsAtExactlyZeroThenTheCarCoasts) {
    CarRig rig;
    // Small enough to run dry within the three seconds driven, large enough to outlast the first.
    rig.controller->fuelTank = 0.5f;
    rig.controller->fuelConsumption = 0.25f;
    rig.Hold(0, 1);
    rig.Run(1);
    EXPECT_LT(rig.controller->fuelTank, 0.5f);
    EXPECT_GT(rig.controller->fuelTank, 0.f);
    rig.Run(2);
    // Compared exactly: the last burn has to end on zero, neither below it nor with a remainder.
    EXPECT_EQ(rig.controller->fuelTank, 0.0f);
    const float speed = rig.Speed();
    EXPECT_GT(speed, 5);
    // The throttle is still held, so the loss of speed checked next comes from the empty tank and
    // not from a lifted foot.
    rig.Run(3);
    EXPECT_EQ(rig.controller->fuelTank, 0.0f);
    EXPECT_LT(rig.Speed(), speed);  // no drive any more: drag and rolling slow it
    EXPECT_GT(rig.Speed(), 0.5f);   // but it rolls on
}

TEST(Vehicle, FuelIsKeptWhileTheEngineDoesNotDrive) {
    CarRig rig;
    const float tank = rig.controller->fuelTank;
    rig.Hold(0, 0);
    rig.Run(2);
    EXPECT_EQ(rig.controller->fuelTank, tank);
}

TEST(Vehicle, WithControlOffTheInputDoesNothingAndTheCarHoldsStill) {
    CarRig rig;
    // Lets the car settle on its suspension first, so that the drop does not count as movement
    // against the limit of 0.02.
    rig.Run(0.5f);
    rig.controller->controlEnabled = false;
    const Vec3 at = rig.car->position();
    rig.Hold(1, 1, 0, 0, 1);
    rig.Run(3);
    EXPECT_LT(Distance(rig.car->position(), at), 0.02f);
    EXPECT_EQ(rig.controller->throttleInput, 0);
    // The inputs are still held from before, so the car moving off now shows that the flag alone
    // kept it still.
    rig.controller->controlEnabled = true;
    rig.Run(1);
    EXPECT_GT(Distance(rig.car->position(), at), 1);
}

TEST(Vehicle, NitroBurnsWhileBoostingAndAddsSpeed) {
    // Each rig has its own engine and gets the same run-up, throttle and time, so a difference in
    // speed comes from the nitro.
    CarRig plain, boosted;
    boosted.controller->nitroFitted = true;
    boosted.controller->nitroAmount = 30;
    plain.ReachSpeed(20);
    boosted.ReachSpeed(20);
    plain.Hold(0, 1);
    boosted.Hold(0, 1, 0, 0, 1);
    plain.Run(2);
    boosted.Run(2);
    EXPECT_EQ(boosted.controller->nitroAmount, 0.f);  // 20 a second: gone after 1.5 s
    // The nitro axis is still held, so boosting has to end because the supply is used up.
    EXPECT_FALSE(boosted.controller->isBoosting);
    EXPECT_GT(boosted.Speed(), plain.Speed() + 0.5f);
    EXPECT_EQ(plain.controller->nitroAmount, 0.f);  // nothing fitted, nothing burnt
}

TEST(Vehicle, HoldingTheBrakeAtAStandstillReverses) {
    CarRig rig;
    rig.Run(0.5f);
    const float z = rig.car->position().z;
    rig.Hold(0, 0, 1);
    rig.Run(2);
    EXPECT_LT(rig.car->position().z, z - 1);
    EXPECT_EQ(rig.controller->gear, -1);
    EXPECT_LT(rig.controller->speed, 0);
}

TEST(Vehicle, LongerSuspensionRaisesTheCarAndCamberLeansBothWheelsOfAnAxle) {
    CarRig rig;
    rig.Run(1);
    const float low = rig.car->position().y;
    for (WheelCollider* w : rig.controller->wheels()) w->suspensionDistance = 0.3f;
    rig.Run(2);
    // Resting at half travel, a rise of 0.1 means the travel began at 0.1: (0.3 - 0.1) / 2 = 0.1.
    EXPECT_NEAR(rig.car->position().y - low, 0.1f, 0.01f);  // rests at half its travel

    VehicleController::SetFrontCamber(rig.controller, -3);
    VehicleController::SetRearCamber(rig.controller, 2);
    // A null controller must be accepted and change nothing: the wheels checked below still have
    // the angles set before it.
    VehicleController::SetFrontCamber(nullptr, 5);
    EXPECT_EQ(rig.controller->FL->camber, -3);
    EXPECT_EQ(rig.controller->FR->camber, -3);
    EXPECT_EQ(rig.controller->RL->camber, 2);
    EXPECT_EQ(rig.controller->RR->camber, 2);
}

TEST(Vehicle, TheActivePlayerCarIsTheOneShownLast) {
    CarRig rig;
    content::CarModel model;
    model.name = "Second";
    GameObject* second = content::BuildCar(rig.engine, model, content::CarRole::Player);
    second->localPosition = {10, content::kRestHeight, 0};
    // Built after the second player's car but as a racer, so it must not be picked for being
    // newest.
    GameObject* racer = content::BuildCar(rig.engine, model, content::CarRole::Racer);
    racer->localPosition = {-10, content::kRestHeight, 0};
    rig.Run(0.1f);
    EXPECT_EQ(VehicleController::ActivePlayerCar(rig.engine), second->GetComponent<VehicleController>());
    second->SetActive(false);
    rig.Run(0.1f);
    EXPECT_EQ(VehicleController::ActivePlayerCar(rig.engine), rig.controller);
    // Swaps which car is hidden, then shows the first again. Both end up active, so only the order
    // in which they were shown can decide.
    rig.car->SetActive(false);
    second->SetActive(true);
    rig.Run(0.1f);
    rig.car->SetActive(true);
    rig.Run(0.1f);  // shown again, so last
    EXPECT_EQ(VehicleController::ActivePlayerCar(rig.engine), rig.controller);
}

TEST(Vehicle, ACopyOfACarTemplateDrivesOnItsOwnWheels) {
    CarRig rig;
    rig.engine.MakeTemplate(*rig.car);
    GameObject* copy = rig.engine.Instantiate(*rig.car, {0, content::kRestHeight, 0}, Quat::AngleAxis(90, {0, 1, 0}));
    auto* car = copy->GetComponent<VehicleController>();
    // The wheel references must have been moved over to the copy's own wheels; a copy still
    // holding the template's would drive those instead.
    for (WheelCollider* w : car->wheels()) {
        ASSERT_NE(w, nullptr);
        EXPECT_NE(w->gameObject()->parent()->parent(), rig.car);  // the copy's, not the template's
    }
    car->controlEnabled = true;
    rig.Hold(0, 1);
    rig.Run(2);
    EXPECT_GT(copy->position().x, 5);  // heading +X as placed
    EXPECT_NEAR(copy->position().z, 0, 0.5f);
    EXPECT_EQ(copy->name(), "Test Car(Clone)");
}

TEST(Vehicle, RaysFromTheCarsPositionSeeTheGroundButNotTheCar) {
    CarRig rig;
    rig.Run(1);
    PhysicsWorld& world = *physics::World(rig.engine);
    const Vec3 at = rig.car->position();
    RaycastHit hit;
    // The ray starts at the car's own position, so the car's body is the first thing it could
    // meet; the ground must be reported instead.
    ASSERT_TRUE(world.Raycast(at, -rig.car->up(), 2, hit));
    EXPECT_EQ(hit.gameObject->name(), "Ground");
    EXPECT_FALSE(world.Raycast(at, rig.car->up(), 2, hit));
    // On its roof, "up" points at the ground.
    rig.car->localRotation = Quat::AngleAxis(180, {0, 0, 1});
    // Lifted so the upturned car drops onto its roof, then given time to settle before the ray is
    // cast.
    rig.car->localPosition.y = 1.4f;
    rig.Run(1.5f);
    ASSERT_TRUE(world.Raycast(rig.car->position(), rig.car->up(), 2, hit));
    EXPECT_EQ(hit.gameObject->name(), "Ground");
}

// Real seconds at a time scale against game seconds at full speed: the same steps happen.
Vec3 DriveFor(float realSeconds, float timeScale) {
    // A new rig for each run, so the runs start from the same state and differ only in time and
    // scale.
    CarRig rig;
    rig.engine.SetTimeScale(timeScale);
    rig.Hold(0.2f, 1);
    rig.Run(realSeconds);
    return rig.car->position();
}

TEST(Vehicle, AtHalfTimeScaleTheCarCoversHalfTheDistancePerRealSecond) {
    const Vec3 start = CarRig().car->position();
    const Vec3 full = DriveFor(2, 1);
    const Vec3 half = DriveFor(4, 0.5f);
    EXPECT_GT(Distance(full, start), 5);
    // Two seconds at full speed and four at half are both two game seconds. The positions must
    // agree to the last bit, which demands the same physics steps from the same start, not just a
    // similar path.
    EXPECT_EQ(std::memcmp(&full, &half, sizeof(Vec3)), 0);
    const Vec3 halfShort = DriveFor(2, 0.5f);
    // This run covers one game second against two. The car starts from rest and is still gaining
    // speed, so its first second takes it less than half as far.
    EXPECT_LT(Distance(halfShort, start), 0.5f * Distance(full, start));
}

}  // namespace
