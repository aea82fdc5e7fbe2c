// Opponents and the autopilot: a disabled opponent stands, an enabled one follows its line,
// brake zones hold it under their speed, behind a slower car it passes or holds back without
// touching it, turned round it is put back on its line; the autopilot drives the Test Track.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "content/car_builder.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_counter.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/vehicle_controller.h"

using namespace engine;

namespace {

// Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number does
// not lose one: 0.5 s gives 30 frames.
void RunFor(Engine& e, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) e.Frame(1.f / 60);
}

// Flat ground with an oval line of 200 m by 90 m on it.
RacingLine* Oval(Engine& engine) {
    physics::Install(engine);
    GameObject* ground = engine.CreateObject("Ground");
    // The box is 1 m thick, so lowering its centre by half a metre puts its top at y = 0, the
    // height of the line.
    ground->localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
    auto* line = engine.CreateObject("Line")->AddComponent<RacingLine>();
    // Point 0 is (0, 0, -45) and point 16, a quarter of the way round, is (100, 0, 0). The line
    // therefore leaves its start towards +x, which is the way the rigs must face their cars.
    for (int i = 0; i < 64; ++i) {
        float t = 6.2831853f * static_cast<float>(i) / 64;
        line->points.push_back({100 * std::sin(t), 0, -45 * std::cos(t)});
    }
    return line;
}

// The oval and one opponent on it.
class OpponentRig {
public:
    // Puts the car on point 0 of the oval, turned 90 degrees to face +x along the line. The
    // opponent stays disabled until a test enables it.
    OpponentRig() : line(Oval(engine)) {
        content::CarModel model;
        car = content::BuildCar(engine, model, content::CarRole::Racer);
        car->localPosition = {0, content::kRestHeight, -45};
        car->localRotation = Quat::AngleAxis(90, {0, 1, 0});
        controller = car->GetComponent<VehicleController>();
        ai = car->GetComponent<AIRacerController>();
    }
    float Speed() const { return controller->speed; }  // km/h

    // Must stay declared before `line`, whose initialiser builds the oval inside this engine.
    Engine engine;
    RacingLine* line;
    GameObject* car;
    VehicleController* controller;
    AIRacerController* ai;
};

TEST(Opponent, DisabledItStandsStillWhateverTheControlsSay) {
    OpponentRig rig;
    rig.controller->controlEnabled = true;
    rig.engine.input().SetAxis(axis::kThrottle, 1);
    // Lets the car settle on its suspension first, so that this small movement is not taken for
    // driving.
    RunFor(rig.engine, 0.5f);
    const Vec3 at = rig.car->position();
    RunFor(rig.engine, 3);
    EXPECT_FALSE(rig.ai->enabled());
    EXPECT_LT(Distance(rig.car->position(), at), 0.02f);
}

TEST(Opponent, EnabledItFollowsItsLineAroundTheOval) {
    OpponentRig rig;
    rig.ai->SetEnabled(true);
    float worst = 0;
    // Checked on each of the 2400 frames, because a car that cuts a bend and returns would look
    // fine at the end. Projecting gives the distance along the line, and PointAt turns that back
    // into the nearest place on it.
    for (int i = 0; i < 60 * 40; ++i) {
        rig.engine.Frame(1.f / 60);
        Vec3 p = rig.car->position();
        worst = std::max(worst, Distance(p, rig.line->PointAt(rig.line->Project(p))));
    }
    EXPECT_LT(worst, 3.f);
    EXPECT_GT(rig.Speed(), 40);
    EXPECT_FALSE(rig.controller->isDrifting);
    EXPECT_GT(rig.ai->progress, 0);
}

TEST(Opponent, ABrakeZoneKeepsItBelowTheZoneSpeedWhileTheFlagIsSet) {
    OpponentRig rig;
    rig.ai->SetEnabled(true);
    RunFor(rig.engine, 14);  // onto the far straight
    ASSERT_GT(rig.Speed(), 60);
    rig.ai->brakeZoneActive = true;
    rig.ai->brakeZoneSpeed = 30;
    RunFor(rig.engine, 3);  // time to brake down
    // Measured only after the braking time above, since the car enters the zone at more than 60
    // km/h. The lower bound of 20 makes sure it holds a pace instead of simply stopping.
    float fastest = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        rig.engine.Frame(1.f / 60);
        fastest = std::max(fastest, rig.Speed());
    }
    EXPECT_LT(fastest, 30);
    EXPECT_GT(fastest, 20);
    rig.ai->brakeZoneActive = false;
    RunFor(rig.engine, 6);
    EXPECT_GT(rig.Speed(), 40);
    // Only the flag ends the zone. The speed keeps its old value, so it means nothing while the
    // flag is clear.
    EXPECT_EQ(rig.ai->brakeZoneSpeed, 30);
}

// Counts the knocks this car takes from other cars.
class Knocks : public Component {
public:
    int count = 0;
    void OnCollisionEnter(const Collision& c) override {
        // Contacts with the ground and other scenery also arrive here. Only a body that carries a
        // VehicleController counts, and the body may be null.
        if (c.body && c.body->GetComponent<VehicleController>()) ++count;
    }
};

// The oval again, with a road `width` wide, a car held to 45 km/h in front and a faster one
// 30 m behind it.
class ChaseRig {
public:
    // The cars start at 40 m and 10 m along the line. That 30 m gap is written out again in
    // Behind, so the two places must change together.
    explicit ChaseRig(float width) : line(Oval(engine)) {
        line->width = width;
        slow = Opponent("Slow", 40);
        fast = Opponent("Fast", 10);
        slow.ai->maxSpeed = 45;
        slowAt = line->Project(slow.object->position());
        fastAt = line->Project(fast.object->position());
    }
    struct Car {
        GameObject* object;
        VehicleController* controller;
        AIRacerController* ai;
        Knocks* knocks;
    };
    Car Opponent(const std::string& name, float along) {
        content::CarModel model;
        GameObject* o = content::BuildCar(engine, model, content::CarRole::Racer);
        o->SetName(name);
        const Vec3 ahead = line->DirectionAt(along);
        o->localPosition = line->PointAt(along) + Vec3{0, content::kRestHeight, 0};
        // Yaw is measured from +z towards +x, and the factor turns radians into degrees. A
        // direction of (1, 0, 0) gives 90, the same heading OpponentRig uses.
        o->localRotation = Quat::AngleAxis(std::atan2(ahead.x, ahead.z) * 57.2957795f, {0, 1, 0});
        auto* ai = o->GetComponent<AIRacerController>();
        ai->path = line;
        return {o, o->GetComponent<VehicleController>(), ai, o->AddComponent<Knocks>()};
    }
    // Metres the fast car is behind the slow one along the line (< 0: it is ahead), laps counted.
    float Behind() const { return 30 + slowDriven - fastDriven; }
    // Samples both cars after each frame. The steps between samples must stay well under half a
    // lap, or Along could not tell forwards from backwards.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) {
            engine.Frame(1.f / 60);
            slowDriven += Along(slowAt, slow.object->position());
            fastDriven += Along(fastAt, fast.object->position());
            closest = std::min(closest, Distance(slow.object->position(), fast.object->position()));
        }
    }

    Engine engine;
    RacingLine* line;
    Car slow, fast;
    float slowAt = 0, fastAt = 0;
    // Metres driven since the start, not reduced at the lap line. With 100 for the slow car and
    // 180 for the fast one, Behind gives 30 + 100 - 180 = -50.
    float slowDriven = 0, fastDriven = 0;
    float closest = 1e9f;

private:
    // How far a car at `was` on the line got to reach `now`; `was` moves with it.
    float Along(float& was, Vec3 now) const {
        const float to = line->Project(now, was, 40);
        float d = to - was;
        was = to;
        // Corrects a step across the start of the line. Going from 1 m before the end to 2 m after
        // the start gives 3 - length, and adding the length makes it 3 m. The next line does the
        // same for a car moving backwards.
        if (d < -line->length() / 2) d += line->length();
        if (d > line->length() / 2) d -= line->length();
        return d;
    }
};

TEST(Opponent, BehindASlowerCarItPassesWhereTheRoadHasRoomAndHoldsBackWhereItHasNot) {
    struct Case {
        float width;
        bool passes;
    };
    for (const Case c : {Case{14, true}, Case{0, false}}) {
        SCOPED_TRACE("road " + std::to_string(static_cast<int>(c.width)) + " m wide");
        ChaseRig rig(c.width);
        rig.slow.ai->SetEnabled(true);
        rig.fast.ai->SetEnabled(true);
        rig.Run(60);
        EXPECT_EQ(rig.slow.knocks->count, 0);
        EXPECT_EQ(rig.fast.knocks->count, 0);
        EXPECT_EQ(rig.fast.ai->recoveries, 0);
        // Distances are between the cars' centres. Passing side by side may bring them within a
        // few metres, while a car that holds back has to keep more than 6 m.
        EXPECT_GT(rig.closest, c.passes ? 2.5f : 6.f);
        if (c.passes) {
            EXPECT_LT(rig.Behind(), -50) << "it got by and drove on";
        } else {
            EXPECT_GT(rig.Behind(), 6);
            EXPECT_LT(rig.Behind(), 20) << "it caught up";
            EXPECT_NEAR(rig.fast.controller->speed, rig.slow.controller->speed, 8) << "it drives at the slow car's pace";
        }
    }
}

TEST(Opponent, TurnedRoundItIsPutBackOnItsLineFacingTheWayAndClearOfTheCarStandingThere) {
    ChaseRig rig(14);
    rig.fast.ai->SetEnabled(true);  // the slow car stands, 30 m on, in the road
    rig.Run(1);
    // Knocked round on the line a few metres short of the standing car.
    const Vec3 back = rig.line->DirectionAt(34) * -1.f;
    // Six metres short of the standing car at 40 m, and slightly above the road so that it drops
    // onto its wheels.
    rig.fast.object->SetPosition(rig.line->PointAt(34) + Vec3{0, 0.6f, 0});
    rig.fast.object->SetRotation(Quat::AngleAxis(std::atan2(back.x, back.z) * 57.2957795f, {0, 1, 0}));
    // One second more than the car needs to count as stuck, which leaves room for exactly one
    // recovery.
    rig.Run(rig.fast.ai->stuckTime + 1);
    ASSERT_EQ(rig.fast.ai->recoveries, 1);
    const float along = rig.line->Project(rig.fast.object->position());
    // A dot product above 0.9 means within about 26 degrees of the line's direction.
    EXPECT_GT(Dot(rig.line->DirectionAt(along), rig.fast.object->forward()), 0.9f);
    // It was set down only 6 m away, so the recovery has to choose a place farther off.
    EXPECT_GT(Distance(rig.fast.object->position(), rig.slow.object->position()), 6.f);
    rig.Run(10);
    EXPECT_EQ(rig.fast.ai->recoveries, 1);
    EXPECT_GT(rig.fast.controller->speed, 30) << "and races on";
}

class TestTrackRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine.assets().SetRoot(DRIFT_ASSETS_DIR);
        physics::Install(engine);
        content::AddBuiltContent(engine);
        engine.LoadSceneNow("Test Track");
        engine.Frame(1.f / 60);
        car = engine.FindWithTag("Player")->GetComponent<VehicleController>();
    }
    Engine engine;
    VehicleController* car = nullptr;
};

TEST_F(TestTrackRun, TheAutopilotLapsTheLoopDriftingThroughItsBends) {
    std::string why;
    ASSERT_TRUE(SetPlayerAutopilot(engine, true, why)) << why;
    EXPECT_TRUE(car->autopilot);
    auto* gate = engine.Find("Gate")->GetComponent<TriggerCounter>();
    int driftFrames = 0;
    for (int i = 0; i < 60 * 70; ++i) {
        engine.Frame(1.f / 60);
        // Adds 1 for each frame spent drifting. The check below asks for more than 60, a full
        // second in total over the 70 s.
        driftFrames += car->isDrifting;
    }
    EXPECT_GE(gate->entries, 2);
    EXPECT_EQ(gate->entries, gate->exits);  // one entry per pass, never one per collider
    EXPECT_GT(driftFrames, 60);

    ASSERT_TRUE(SetPlayerAutopilot(engine, false, why));
    EXPECT_FALSE(car->autopilot);
}

TEST_F(TestTrackRun, TheAutopilotWaitsForControlAndSaysWhyItCannotStart) {
    car->controlEnabled = false;
    std::string why;
    // Starting succeeds even though the car has no control yet. The autopilot is on but must leave
    // the car where it stands.
    ASSERT_TRUE(SetPlayerAutopilot(engine, true, why));
    const Vec3 at = car->gameObject()->position();
    RunFor(engine, 2);
    EXPECT_LT(Distance(car->gameObject()->position(), at), 0.05f);

    engine.Find("Racing Line")->SetActive(false);
    EXPECT_FALSE(SetPlayerAutopilot(engine, true, why));
    EXPECT_NE(why.find("racing line"), std::string::npos);
    engine.Destroy(car->gameObject());
    // Lets the removal take effect before the next attempt. The line is still switched off, so
    // both are missing now and the reason has to mention the car.
    engine.Frame(1.f / 60);
    EXPECT_FALSE(SetPlayerAutopilot(engine, true, why));
    EXPECT_NE(why.find("car"), std::string::npos);
}

// Builds a whole engine for each call, so nothing carries over between runs, and fixes the random
// seed. The positions are copied out because the engine ends with the function.
std::vector<Vec3> TenMinutesOnAutopilot() {
    Engine e;
    e.assets().SetRoot(DRIFT_ASSETS_DIR);
    physics::Install(e);
    content::AddBuiltContent(e);
    e.random().Seed(7);
    e.LoadSceneNow("Test Track");
    e.Frame(1.f / 60);
    std::string why;
    SetPlayerAutopilot(e, true, why);
    RunFor(e, 600);
    std::vector<Vec3> at;
    for (const auto& o : e.objects()) at.push_back(o->position());
    return at;
}

TEST(Repeatability, TheSameRunGivesBitIdenticalPositionsAfterTenMinutes) {
    std::vector<Vec3> a = TenMinutesOnAutopilot(), b = TenMinutesOnAutopilot();
    ASSERT_EQ(a.size(), b.size());
    // Compares the bytes, so even a difference in the last bit of one float fails. The sizes are
    // asserted first because memcmp reads the same length from both vectors.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
}

}  // namespace
