// The fuel gauge: fuel carried from run to run, the empty-tank panel, and the video and cash
// refills, on a small level of its own: a controller with GameMenu and Fuel_Shower, a gauge,
// the messages and one player car.
#include <gtest/gtest.h>

#include "content/car_builder.h"
#include "engine/ads/ad_system.h"
#include "engine/data/json.h"
#include "engine/data/prefab_library.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/first_run.h"
#include "game/fuel_ads/fuel_shower.h"
#include "game/play/game_menu.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::Game;
using testing_support::RunFor;

// The component's fields name their objects by path, so renaming an object here means changing its
// path too. The field names, odd spellings included, have to match those of the component. The
// gauge's width of 400 is the full scale behind the widths expected below, and the messages and
// the panel start hidden so that showing them can be observed.
const char* kLevel = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform", "width": 1920, "height": 1080}], "children": [
    {"name": "Gauge", "components": [{"type": "RectTransform", "width": 400, "height": 30}]},
    {"name": "Loading", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "NoVideo", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "LowMoney", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "Refilled", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "EmptyTank", "active": false, "components": [{"type": "RectTransform"}]}]},
  {"name": "Controller", "components": [
    {"type": "GameMenu"},
    {"type": "Fuel_Shower", "FuelShower": "Canvas/Gauge", "LoaingMassage": "Canvas/Loading",
     "ErrorMail": "Canvas/NoVideo", "LowMoneyMassage": "Canvas/LowMoney", "SucsessFuelMassage": "Canvas/Refilled",
     "panel": "Canvas/EmptyTank"}]}]})";

// Builds the small level afresh on each load, reading tank and withCar at that moment; a test must
// set them before Start. The car is added in code, not in the JSON, so that both can vary.
class FuelLevel : public engine::SceneSource {
public:
    float tank = 40;  // the car's tank as the level sets it up
    bool withCar = true;
    bool Has(const std::string& name) const override { return name == "Fuel Level"; }
    bool Build(engine::Engine& engine, const std::string&, std::string& error) override {
        engine::Value doc;
        // A parse or build failure is passed on through error, and nothing more is added to the
        // scene.
        if (!engine::ParseJson(kLevel, doc, error) || !engine::BuildScene(engine, doc, "Fuel Level", error)) return false;
        if (!withCar) return true;
        content::CarModel model;
        model.name = "Zerar";
        engine::GameObject* car = content::BuildCar(engine, model, content::CarRole::Player);
        car->SetName("Zerar(Clone)");
        car->localPosition.y = content::kRestHeight;
        // Set after the car is built, so that this amount replaces whatever the builder gave it.
        car->GetComponent<engine::VehicleController>()->fuelTank = tank;
        engine.FindPath("Controller")->GetComponent<game::GameMenu>()->ss = "Zerar";
        return true;
    }
};

// The store belongs to the game and outlives a scene, so calling Start twice in a test plays two
// runs with the same saved progress. Loading replaces the objects, which is why the helpers search
// for the car and the gauge on each call instead of keeping pointers.
struct FuelTest : ::testing::Test {
    Game g;
    FuelLevel* level = nullptr;
    void SetUp() override {
        auto source = std::make_unique<FuelLevel>();
        // The pointer is taken before the move; from then on the engine owns the source, and the
        // test uses this pointer only to set the level up.
        level = source.get();
        g.engine->AddSceneSource(std::move(source));
        g.store().WriteInt("Resolution", 1);
        engine::AdSystem& ads = engine::AdSystem::Of(*g.engine);
        ads.Initialize(ads.settings().applicationKey);  // what the main menu does
    }
    void Start() { g.engine->LoadSceneNow("Fuel Level"); }
    void Run(float seconds) { RunFor(*g.engine, seconds); }
    engine::VehicleController* Car() { return g.engine->FindObjectOfType<engine::VehicleController>(); }
    game::Fuel_Shower* Fuel() { return g.engine->FindObjectOfType<game::Fuel_Shower>(); }
    float Gauge() { return g.engine->FindPath("Canvas/Gauge")->GetComponent<engine::RectTransform>()->width; }
    bool Shown(const char* path) { return g.engine->FindPath(path)->activeSelf(); }
    float Stored() { return g.store().ReadFloat("ZerarFuel_Show"); }
    // The local video service lets a test choose how the next video ends.
    engine::LocalVideoService& Ads() { return *engine::AdSystem::Of(*g.engine).local(); }
};

TEST_F(FuelTest, FuelCarriesOverFromTheLastCheckToTheNextRunOfTheCar) {
    Start();
    Run(2.9f);
    EXPECT_FALSE(g.store().Contains("ZerarFuel_Show")) << "nothing before the opening wait";
    // The gauge first looks at the tank after 3 s, then every 3 s. The runs of 2.9 s and 3.1 s
    // stand just before and just after that moment.
    Run(0.2f);
    EXPECT_FLOAT_EQ(Stored(), 40);
    EXPECT_FLOAT_EQ(Gauge(), 400) << "the full authored width on a car's first run";
    Car()->fuelTank = 25;
    Run(3);
    EXPECT_FLOAT_EQ(Stored(), 25);
    // 25 of the 40 first measured is 0.625 of the width, and 0.625 x 400 = 250.
    EXPECT_FLOAT_EQ(Gauge(), 250) << "the gauge shrinks in proportion";
    Car()->fuelTank = 12;
    // The checks fall near 3 s and 6 s, and this run ends at about 7.1 s, so the 12 is never
    // saved.
    Run(1);  // the level ends before the next check
    Start();
    Run(3.1f);
    EXPECT_FLOAT_EQ(Car()->fuelTank, 25) << "the remainder of the last check, not a full tank";
    // The new run still measures against 40. Had it taken the 25 it started with as full, the
    // gauge would be 400 wide.
    EXPECT_FLOAT_EQ(Gauge(), 250);
}

TEST_F(FuelTest, CashRefillsCostFourHundredAndFillToTheUpgradePlusThirty) {
    struct Case {
        int money;
        float upgrade, tankBefore;
        bool refilled;
    } cases[] = {{400, 0, 5, true}, {399, 0, 5, false}, {1000, 25, 70, true}};
    for (auto& c : cases) {
        g.store().WriteInt("Money", c.money);
        g.store().WriteFloat("ZerarFuel", c.upgrade);
        Start();
        Run(3.1f);
        // Set after the opening check, because that check brings back the fuel saved by the
        // previous row.
        Car()->fuelTank = c.tankBefore;
        Fuel()->BuyCash();
        EXPECT_EQ(g.store().ReadInt("Money"), c.refilled ? c.money - 400 : c.money);
        EXPECT_FLOAT_EQ(Car()->fuelTank, c.refilled ? c.upgrade + 30 : c.tankBefore) << c.money;
        EXPECT_EQ(Shown("Canvas/Refilled"), c.refilled);
        EXPECT_EQ(Shown("Canvas/LowMoney"), !c.refilled);
        // Two seconds and a little more, by which time either message has gone.
        Run(2.1f);
        EXPECT_FALSE(Shown("Canvas/Refilled") || Shown("Canvas/LowMoney")) << "messages are timed";
    }
}

TEST_F(FuelTest, TheEmptyTankPanelOpensOncePerRun) {
    g.store().WriteInt("Money", 800);
    Start();
    Run(3.1f);
    Car()->fuelTank = 0;
    Run(3);
    EXPECT_TRUE(Shown("Canvas/EmptyTank")) << "within 3 s of running dry";
    Fuel()->CloseBuyPanel(g.engine->FindPath("Canvas/EmptyTank"));
    Fuel()->BuyCash();
    EXPECT_FLOAT_EQ(Car()->fuelTank, 30);
    Run(3);
    EXPECT_FLOAT_EQ(Gauge(), 300) << "40 was measured to the gauge's width";
    Car()->fuelTank = 0;
    // Six seconds span two checks, so the panel had more than one chance to open again.
    Run(6);
    EXPECT_FALSE(Shown("Canvas/EmptyTank")) << "a second empty tank in the same run";
    Start();
    Run(3.1f);
    // The empty tank is carried over as well, and the panel opens at a check after the opening
    // one.
    EXPECT_FLOAT_EQ(Car()->fuelTank, 0);
    Run(3);
    EXPECT_TRUE(Shown("Canvas/EmptyTank")) << "the next run announces it again";
}

TEST_F(FuelTest, ATankMeasuredEmptyKeepsAFiniteGaugeThatARefillFills) {
    // The first measurement normally becomes the gauge's full scale. With 0 there is nothing to
    // divide by, so the width has to stay a finite 0, and the refill of 0 + 30 then fills all 400.
    level->tank = 0;
    g.store().WriteInt("Money", 400);
    Start();
    Run(3.1f);
    EXPECT_FLOAT_EQ(Gauge(), 0);
    Fuel()->BuyCash();
    Run(3);
    EXPECT_FLOAT_EQ(Gauge(), 400) << "measured against a refill's 30";
}

TEST_F(FuelTest, VideoRefillsPayOnlyForAVideoPlayedToItsEnd) {
    struct Case {
        engine::AdOutcome outcome;
        bool refilled, errorShown;
    } cases[] = {{engine::AdOutcome::Rewarded, true, false},
                 {engine::AdOutcome::Closed, false, false},
                 {engine::AdOutcome::Error, false, true},
                 {engine::AdOutcome::RequestError, false, true}};
    // With this upgrade a paid refill gives 10 + 30 = 40, the amount expected below.
    g.store().WriteFloat("ZerarFuel", 10);
    for (auto& c : cases) {
        Start();
        Run(3.1f);
        Car()->fuelTank = 0;
        // The outcome has to be chosen before the video is asked for.
        Ads().SetNextOutcome(c.outcome);
        Fuel()->ShowAd();
        EXPECT_TRUE(Shown("Canvas/Loading"));
        // The loading message is gone after about 2 s, and a failure is announced by then.
        Run(2.05f);
        EXPECT_FALSE(Shown("Canvas/Loading"));
        EXPECT_EQ(Shown("Canvas/NoVideo"), c.errorShown) << int(c.outcome);
        // Long enough for a video to play to its end and for the error message to run out.
        Run(10.2f);
        EXPECT_FLOAT_EQ(Car()->fuelTank, c.refilled ? 40 : 0) << int(c.outcome);
        EXPECT_FALSE(Shown("Canvas/NoVideo")) << "the error message lasts 3 s";
    }
}

TEST_F(FuelTest, WithoutACarNothingIsChargedAndNothingIsMeasured) {
    level->withCar = false;
    // 500 would cover the price of 400, so only the absent car can be what prevents the charge.
    g.store().WriteInt("Money", 500);
    Start();
    Run(3.1f);
    Fuel()->BuyCash();
    // Takes the level past its second check, which must also leave the gauge at its authored
    // width.
    Run(4);
    EXPECT_EQ(g.store().ReadInt("Money"), 500);
    EXPECT_FALSE(Shown("Canvas/Refilled"));
    EXPECT_FLOAT_EQ(Gauge(), 400);
}

// The level controller every driving scene places: its gauge and panel work with the car
// that the mode spawns and CarInstantiate sets up.
TEST(FuelOnTheLevelController, TheGaugeTakesTheSpawnedCarAndItsButtonsRefill) {
    Game g;
    // Gives the store a new player's values: 5000 in cash, enough for a refill, and a fuel upgrade
    // of 0 for each car listed.
    game::InitialiseFirstRun(g.store(), 1920, 1080, {"Zerar", "Car_20"});
    std::string error;
    ASSERT_NE(g.engine->prefabs().Build(*g.engine, "GameMenu", nullptr, error), nullptr) << error;
    g.engine->Frame(1 / 60.f);
    auto* menu = g.engine->FindObjectOfType<game::GameMenu>();
    ASSERT_NE(menu->GetComponent<game::Fuel_Shower>(), nullptr) << "beside GameMenu";
    // Does the mode's part by placing the first car of the menu's list; the car has to be in the
    // scene before CarInstantiate sets it up.
    g.engine->Instantiate(*menu->Cars.front().Get(), {0, 1, 0}, {});
    menu->CarInstantiate();
    // Read after the setup and before the first check, so it is the amount that the check must
    // save.
    const float tank = g.engine->FindObjectOfType<engine::VehicleController>()->fuelTank;
    RunFor(*g.engine, 3.1f);
    EXPECT_FLOAT_EQ(g.store().ReadFloat("ZerarFuel_Show"), tank);
    auto* gauge = g.engine->FindPath("GameMenu/Canvas/HUD/Fuel/Gauge/Level")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(gauge->width, 270) << "the authored width on the car's first run";

    auto click = [&](const char* path) {
        engine::GameObject* o = g.engine->FindPath(std::string("GameMenu/Canvas/HUD/Fuel/") + path);
        // A button counts only if it and all its parents are active, so PayCash can be clicked
        // only once Refuel has opened the panel around it. A failed ASSERT leaves just this
        // lambda.
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        o->GetComponent<engine::Button>()->Click();
    };
    const int money = g.store().ReadInt("Money");
    click("Refuel");
    click("EmptyTank/PayCash");
    EXPECT_EQ(g.store().ReadInt("Money"), money - 400);
    // The upgrade is 0 on a first run, so the refill comes to 0 + 30.
    EXPECT_FLOAT_EQ(g.engine->FindObjectOfType<engine::VehicleController>()->fuelTank, 30);
    // Paying through the button also closes the panel, with no separate click.
    EXPECT_FALSE(g.engine->FindPath("GameMenu/Canvas/HUD/Fuel/EmptyTank")->activeSelf());
    EXPECT_TRUE(g.engine->FindPath("GameMenu/Canvas/HUD/Fuel/Refilled")->activeSelf());
}

}  // namespace
