// A drift level's parts: the clock and the payout at the end volume, the marker trail, and
// the level mode controller's start and ways out.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/progress_store.h"
#include "game/modes/drift_this_way.h"
#include "game/modes/end_drift.h"
#include "game/modes/openworld_mode.h"
#include "game/modes/racing_mode.h"
#include "game/play/game_menu.h"
#include "tests/support/test_scene.h"

namespace {

using engine::GameObject;
using testing_support::RunFor;

// Runs the parts of a drift level in small scenes built by hand, with arrivals made by calling
// OnTriggerEnter directly instead of driving. EndDriftTest covers the clock, the pay and the
// unlocking of levels at the end volume; ModeTest covers starting a level and leaving it again.
// Between them a trail of markers is stepped through, and a last test counts where the open world
// spawns its cars. Results are read from panel texts, active flags and the progress store. Frames
// last an eighth of a second, which a float holds exactly, so the frame times add up without
// rounding.
constexpr float kStep = 0.125f;

// The same object stands for both the collider's object and its body, so a test chooses who
// arrives with one argument.
engine::Collision Arrival(GameObject* o) {
    engine::Collision c;
    c.gameObject = o;
    c.body = o;
    return c;
}

// The car is a root tagged Player with a child tagged Body, and tests send in either one. The end
// has no trail unless a test sets it, so an arrival counts at once.
struct EndDriftTest : ::testing::Test {
    engine::Engine e;
    engine::VehicleController* car = nullptr;
    game::EndDrift* end = nullptr;
    GameObject* carBody = nullptr;

    engine::Text* Text(const std::string& name, GameObject* parent = nullptr) {
        return e.CreateObject(name, parent)->AddComponent<engine::Text>();
    }
    // Some tests call this again for each case. It then adds a second set of objects to the same
    // engine, points the members at the new ones and resets the stored money and levels, so a case
    // does not inherit an end that has already been reached.
    void SetUp() override {
        GameObject* carObject = e.CreateObject("Car");
        carObject->SetTag("Player");
        car = carObject->AddComponent<engine::VehicleController>();
        carBody = e.CreateObject("Body", carObject);
        carBody->SetTag("Body");
        GameObject* panel = e.CreateObject("EndPanel");
        panel->SetActive(false);
        end = e.CreateObject("End")->AddComponent<game::EndDrift>();
        end->endPanel = panel;
        end->GivedScore = Text("Message", panel);
        end->payCaption = Text("Caption", panel)->gameObject();
        end->DriftShow = Text("DriftTotal");
        end->TimeShow = Text("Clock");
        end->TimeForLevel = 60;
        Store().WriteInt("Money", 1000);
        Store().WriteInt("DriftLevellock", 1);
        Store().WriteInt("DriftLevels", 3);
    }
    game::ProgressStore& Store() { return game::ProgressStore::Of(e); }
    void Arrive(GameObject* who) { end->OnTriggerEnter(Arrival(who)); }
};

// Pay is 5 for each whole second drifted and 2 for each whole second left. 42.9 and 17.6 give 5 *
// 42 + 2 * 17 = 244; 1 and 1.2 give 7, shown with two digits as "07".
TEST_F(EndDriftTest, ArrivingPaysForWholeSecondsDriftedAndLeft) {
    struct Case {
        float drift, left;
        int pay;
        const char* shown;
    } cases[] = {{42.9f, 17.6f, 244, "244"}, {1.5f, 3.2f, 11, "11"}, {1.f, 1.2f, 7, "07"}, {0, 0.5f, 0, "00"},
                 // After the time is up the drift still pays, and the overtime costs nothing.
                 {10.2f, -6.4f, 50, "50"}, {0, -300, 0, "00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::EndDrift::Pay(c.drift, c.left), c.pay) << c.drift << " " << c.left;
        SetUp();
        end->DriftCounter = c.drift;
        end->TimeForLevel = c.left;
        Arrive(carBody);
        EXPECT_TRUE(end->endPanel->activeSelf());
        EXPECT_EQ(end->GivedScore->text, c.shown);
        EXPECT_EQ(Store().ReadInt("Money"), 1000 + c.pay);
    }
}

TEST_F(EndDriftTest, OnlyThePlayersFirstArrivalPays) {
    GameObject* traffic = e.CreateObject("Traffic");
    traffic->SetTag("TrafficCar");
    end->DriftCounter = 10;
    Arrive(traffic);
    EXPECT_FALSE(end->endPanel->activeSelf());
    EXPECT_EQ(Store().ReadInt("Money"), 1000);
    Arrive(carBody);
    Arrive(carBody);
    Arrive(car->gameObject());
    // Ten seconds of drift pay 50 and the 60 seconds left pay 120, once. Neither the body's second
    // arrival nor the car's root adds to it.
    EXPECT_EQ(Store().ReadInt("Money"), 1000 + 50 + 120);
}

TEST_F(EndDriftTest, OnACourseThatEndsWhereItStartsTheEndWaitsForTheLastMarker) {
    auto* trail = e.CreateObject("Trail")->AddComponent<game::DriftThisWay>();
    trail->thisWays.push_back(e.CreateObject("Marker0"));
    end->trail = trail;
    Arrive(carBody);
    EXPECT_FALSE(end->finished) << "setting off through the end gate ends nothing";
    // The trail has a single marker, so one step passes the last one and the end volume starts to
    // count.
    trail->Next();
    Arrive(carBody);
    EXPECT_TRUE(end->finished);
}

TEST_F(EndDriftTest, TheLinesCountOnceTheCarIsBoundAndStopAtTheEnd) {
    end->TimeForLevel = 46.2f;
    car->isDrifting = true;
    // Seven frames, too few for the end to bind the car. Neither figure may move in that time
    // although the car is already drifting.
    RunFor(e, 0.875f, kStep);
    EXPECT_FALSE(end->vehicle);
    EXPECT_EQ(end->DriftCounter, 0);
    EXPECT_FLOAT_EQ(end->TimeForLevel, 46.2f);
    EXPECT_EQ(end->TimeShow->text, "Time046.2") << "the level's time shows before the car is bound";
    while (!end->vehicle) e.Frame(kStep);
    RunFor(e, 1, kStep);
    EXPECT_EQ(end->TimeShow->text, "Time045.2");
    car->isDrifting = true;
    RunFor(e, 11.5f, kStep);
    // The drift total covers all the time run since the car was bound: 1 second and then 11.5.
    EXPECT_EQ(end->DriftShow->text, "Drifting : 012.5");
    Arrive(carBody);
    const std::string clock = end->TimeShow->text;
    // The car is still drifting and time still passes, so lines that went on counting would differ
    // after these frames.
    RunFor(e, 3, kStep);
    EXPECT_EQ(end->TimeShow->text, clock) << "the panel's pay is for what the lines show";
    EXPECT_EQ(end->DriftShow->text, "Drifting : 012.5");
}

TEST_F(EndDriftTest, TheTimeUpMessageIsWrittenOnceAndTheClockGoesOnBelowZero) {
    end->TimeForLevel = 2;
    while (!end->vehicle) e.Frame(kStep);
    // Uses up exactly the 2 seconds of the level, so the clock stands at zero when the panel is
    // checked.
    RunFor(e, 2, kStep);
    EXPECT_TRUE(end->endPanel->activeSelf());
    EXPECT_EQ(end->GivedScore->text, game::EndDrift::kTimeUp);
    EXPECT_FALSE(end->payCaption->activeSelf()) << "the time-up message is no pay";
    // Replaces the message with a marker text. If the message were written again on a later frame,
    // "seen" would be gone.
    end->GivedScore->text = "seen";
    RunFor(e, 2.5f, kStep);
    EXPECT_EQ(end->GivedScore->text, "seen");
    EXPECT_EQ(end->TimeShow->text, "Time-002.5");
    Arrive(carBody);  // a late arrival still pays its drifting
    // No drifting was done and overtime counts as nothing, so the pay is zero. The arrival still
    // replaces the time-up message and brings the caption back.
    EXPECT_EQ(end->GivedScore->text, "00");
    EXPECT_TRUE(end->payCaption->activeSelf());
    EXPECT_EQ(Store().ReadInt("DriftLevellock"), 1) << "no level opens for a run out of time";
}

// The stored lock becomes the larger of its old value and the finished level plus one: 1 with
// level 3 gives 4, while 6 with level 3 stays 6.
TEST_F(EndDriftTest, FinishingInTimeOpensTheNextLevelAndNeverClosesOne) {
    struct Case {
        int lock, level, after;
    } cases[] = {{1, 3, 4}, {6, 3, 6}, {3, 3, 4}, {0, 0, 1}};
    for (const Case& c : cases) {
        // Has to come before the writes below, because it stores its own lock and level.
        SetUp();
        Store().WriteInt("DriftLevellock", c.lock);
        Store().WriteInt("DriftLevels", c.level);
        end->TimeForLevel = 10;
        Arrive(carBody);
        EXPECT_EQ(Store().ReadInt("DriftLevellock"), c.after) << c.lock << " " << c.level;
    }
}

TEST(DriftThisWayTest, ATrailOfThreeMarkersShowsOneAtATime) {
    engine::Engine e;
    GameObject* level = e.CreateObject("Level");
    auto* trail = level->AddComponent<game::DriftThisWay>();
    std::vector<GameObject*> markers;
    for (int i = 0; i < 3; ++i) {
        GameObject* m = e.CreateObject("Marker" + std::to_string(i), level);
        m->AddComponent<game::DriftThisWayTrigger>();
        trail->thisWays.push_back(m);
        markers.push_back(m);
    }
    GameObject* body = e.CreateObject("Body");
    body->SetTag("Body");
    GameObject* racer = e.CreateObject("Racer");
    racer->SetTag("Racer");
    // The trail needs a frame before its markers' active flags can be read.
    e.Frame(kStep);
    auto shown = [&] {
        std::string s;
        for (GameObject* m : markers) s += m->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100");
    // Enters whichever marker is active, as a car driving through it would. The pass visits
    // markers in order, so one that became active during it would be entered as well; the expected
    // single step means one pass must not move the trail twice. The frame afterwards comes before
    // the flags are read.
    auto enter = [&](GameObject* who) {
        for (GameObject* m : markers)
            if (m->activeSelf()) m->GetComponent<game::DriftThisWayTrigger>()->OnTriggerEnter(Arrival(who));
        e.Frame(kStep);
    };
    enter(racer);
    EXPECT_EQ(shown(), "100") << "only the player's car body moves the trail";
    enter(body);
    EXPECT_EQ(shown(), "010");
    enter(body);
    EXPECT_EQ(shown(), "001");
    EXPECT_FALSE(trail->End);
    enter(body);
    EXPECT_EQ(shown(), "000");
    EXPECT_TRUE(trail->End);
    // One step beyond the end changes nothing: no marker comes back, and x stays at 2, the index
    // of the last marker.
    trail->Next();
    EXPECT_EQ(shown(), "000");
    EXPECT_EQ(trail->x, 2);
}

// A driving scene in miniature: the level controller with one car template, the mode
// controller with two drift levels, the panels and the open world's offers.
struct ModeTest : ::testing::Test {
    engine::Engine e;
    game::GameMenu* gm = nullptr;
    game::RacingMode* mode = nullptr;
    std::vector<GameObject*> levels;

    GameObject* Hidden(const std::string& name) {
        GameObject* o = e.CreateObject(name);
        o->SetActive(false);
        return o;
    }
    void SetUp() override {
        gm = e.CreateObject("Level Controller")->AddComponent<game::GameMenu>();
        GameObject* car = e.CreateObject("Zerar");
        car->AddComponent<engine::VehicleController>();
        // The car becomes a template to copy from. Searches for vehicles in the tests below are
        // expected to find only spawned copies of it.
        e.MakeTemplate(*car);
        // The first slot is empty on purpose: ChooseCar is stored as 1, so picking the wrong index
        // would not yield this car.
        gm->Cars = {nullptr, car};
        mode = e.CreateObject("Racing Mode")->AddComponent<game::RacingMode>();
        mode->gm = gm;
        e.CreateObject("LevelTriggers");
        mode->DriftPanel = Hidden("DriftPanel");
        mode->OpenWorldPanel = Hidden("OpenWorldPanel");
        mode->DestroyObj = Hidden("Breakables");
        mode->racepanel = e.CreateObject("RacePanel");
        for (int i = 0; i < 2; ++i) {
            GameObject* level = Hidden("Drift" + std::to_string(i));
            GameObject* start = e.CreateObject("Start", level);
            start->SetTag("CarInstantiate");
            // Starts differ only in x, 0 for the first level and 10 for the second, so a spawned
            // car's position tells which level's start was used.
            start->localPosition = {10.f * static_cast<float>(i), 0, 5};
            levels.push_back(level);
            mode->DriftLevels.push_back(level);
        }
        Store().WriteInt("ChooseCar", 1);
        Store().WriteInt("DriftLevels", 1);
    }
    game::ProgressStore& Store() { return game::ProgressStore::Of(e); }
};

TEST_F(ModeTest, StartingADriftLevelShowsItAndSpawnsTheChosenCarAtItsStart) {
    mode->StartDrifting();
    EXPECT_FALSE(e.FindPath("LevelTriggers")->activeSelf());
    EXPECT_TRUE(mode->DriftPanel->activeSelf());
    EXPECT_FALSE(levels[0]->activeSelf());
    EXPECT_TRUE(levels[1]->activeSelf());
    auto cars = e.FindObjectsOfType<engine::VehicleController>();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->gameObject()->name(), "Zerar(Clone)");
    // The stored level is 1, whose start lies at x = 10; the first level's start would give 0.
    EXPECT_FLOAT_EQ(cars[0]->gameObject()->position().x, 10);
}

TEST_F(ModeTest, ADriftLevelThisSceneLacksLeadsBackToTheMenu) {
    // Only levels 0 and 1 exist, so 5 is out of range. The mode must store the menu as the next
    // place and spawn no car.
    Store().WriteInt("DriftLevels", 5);
    mode->StartDrifting();
    EXPECT_EQ(Store().ReadText("Place"), "Main Menu");
    EXPECT_TRUE(e.FindObjectsOfType<engine::VehicleController>().empty());
}

TEST_F(ModeTest, BackToOpenWorldSkipsARaceLevelTheSceneLacks) {
    auto* traffic = e.CreateObject("Traffic")->AddComponent<engine::Slider>();
    // A slider clamps to its maximum, so this leaves room for the stored traffic value of 4 to
    // arrive unchanged.
    traffic->maxValue = 10;
    mode->Traffic = traffic;
    Store().WriteInt("Traffic", 4);
    // No race level is set up in this scene, so index 9 has nothing to show. The return must still
    // hide the drift level and its panel and bring up the open world's.
    Store().WriteInt("RacingLevel", 9);
    Store().WriteText("Mode", "DriftMode");
    mode->StartDrifting();
    mode->BackToOpenWorld();
    EXPECT_FALSE(levels[1]->activeSelf());
    EXPECT_FALSE(mode->DriftPanel->activeSelf());
    EXPECT_FALSE(mode->racepanel->activeSelf());
    EXPECT_TRUE(mode->OpenWorldPanel->activeSelf());
    EXPECT_TRUE(mode->DestroyObj->activeSelf());
    EXPECT_EQ(traffic->value, 4);
    EXPECT_EQ(Store().ReadText("Mode"), "DriftMode");
}

TEST(OpenworldSpawnTest, EverySpawnPointIsDrawnAboutAsOftenAndTheCarFacesItsWay) {
    engine::Engine e;
    auto* gm = e.CreateObject("Level Controller")->AddComponent<game::GameMenu>();
    GameObject* car = e.CreateObject("Zerar");
    e.MakeTemplate(*car);
    gm->Cars = {car};
    auto* open = e.CreateObject("Open World")->AddComponent<game::OpenworldMode>();
    open->gm = gm;
    for (int i = 0; i < 5; ++i) {
        GameObject* p = e.CreateObject("Spawn" + std::to_string(i));
        // Each point's x is its own index, so rounding a car's x gives the point it was spawned
        // at.
        p->localPosition = {static_cast<float>(i), 0, 0};
        // A quarter turn about the vertical axis points forward along x, which is what the check
        // on each copy's forward direction relies on.
        p->localRotation = engine::Quat::AngleAxis(90, {0, 1, 0});
        open->PosS.push_back(p);
    }
    std::map<int, int> drawn;
    const int starts = 1000;
    for (int i = 0; i < starts; ++i) open->instantiateOpen();
    for (GameObject* o : e.Roots())
        if (o->name() == "Zerar(Clone)") {
            ++drawn[static_cast<int>(std::lround(o->position().x))];
            EXPECT_NEAR(o->forward().x, 1, 1e-4);
        }
    // A point that was not drawn at all has no entry in the map, and the loop below would pass
    // over it, so the number of entries is checked first.
    ASSERT_EQ(drawn.size(), 5u);
    // An even draw gives 1000 / 5 = 200 cars a point, with a standard deviation of about 13. The
    // margin of 60 is more than four times that, so chance alone will rarely fail the test.
    for (auto [point, count] : drawn) EXPECT_NEAR(count, starts / 5, 60) << point;
}

}  // namespace
