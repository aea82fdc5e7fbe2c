// Opponents and the autopilot: a disabled opponent stands, an enabled one follows its line,
// brake zones hold it under their speed, and the autopilot drives the Test Track.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

void RunFor(Engine& e, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) e.Frame(1.f / 60);
}

// An oval of 200 m by 90 m and one opponent on it.
class OpponentRig {
public:
    OpponentRig() {
        physics::Install(engine);
        GameObject* ground = engine.CreateObject("Ground");
        ground->localPosition = {0, -0.5f, 0};
        ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
        line = engine.CreateObject("Line")->AddComponent<RacingLine>();
        for (int i = 0; i < 64; ++i) {
            float t = 6.2831853f * static_cast<float>(i) / 64;
            line->points.push_back({100 * std::sin(t), 0, -45 * std::cos(t)});
        }
        content::CarModel model;
        car = content::BuildCar(engine, model, content::CarRole::Racer);
        car->localPosition = {0, content::kRestHeight, -45};
        car->localRotation = Quat::AngleAxis(90, {0, 1, 0});
        controller = car->GetComponent<VehicleController>();
        ai = car->GetComponent<AIRacerController>();
    }
    float Speed() const { return controller->speed; }  // km/h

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
    EXPECT_EQ(rig.ai->brakeZoneSpeed, 30);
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
    ASSERT_TRUE(SetPlayerAutopilot(engine, true, why));
    const Vec3 at = car->gameObject()->position();
    RunFor(engine, 2);
    EXPECT_LT(Distance(car->gameObject()->position(), at), 0.05f);

    engine.Find("Racing Line")->SetActive(false);
    EXPECT_FALSE(SetPlayerAutopilot(engine, true, why));
    EXPECT_NE(why.find("racing line"), std::string::npos);
    engine.Destroy(car->gameObject());
    engine.Frame(1.f / 60);
    EXPECT_FALSE(SetPlayerAutopilot(engine, true, why));
    EXPECT_NE(why.find("car"), std::string::npos);
}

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
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
}

}  // namespace
