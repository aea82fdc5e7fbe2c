// The showroom's rules (the preview garage and the street race it starts): browsing writes the
// car number and the ownership keys it meets, purchases need more than the price, closing a
// close-up puts back the part it opened on, and the race releases every car at three seconds.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "game/garage/garaget.h"
#include "game/play/car_instantiate.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::Game;

// Browses the showroom, buys parts in it, and starts the street race that reads the same
// `carnumber` key. SetUp writes the first-run values before the scene loads, because the showroom
// reads ownership from the store. The tests then call the Garaget directly and judge the result by
// the store, the panels and the renderers that show. The race test writes `carnumber` itself and
// needs no showroom.
struct ShowroomTest : ::testing::Test {
    Game g;
    game::Garaget* showroom = nullptr;
    void SetUp() override {
        game::InitialiseFirstRun(g.store(), 1920, 1080, {"Zerar", "Car_20"});
        g.engine->LoadSceneNow("Showroom");
        g.engine->Frame(1 / 60.f);
        showroom = g.engine->FindObjectOfType<game::Garaget>();
        ASSERT_NE(showroom, nullptr);
    }
    bool Shown(const std::string& path) { return g.engine->FindPath(path)->activeInHierarchy(); }
    // Counts the enabled renderers with the tag anywhere under the car, inactive objects included.
    // A complete set of wheels gives 4 and a hidden one 0.
    int ShownWithTag(const std::string& car, const std::string& tag) {
        int n = 0;
        for (auto* r : g.engine->FindPath("Cars/" + car)->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject()->CompareTag(tag) && r->enabled()) ++n;
        return n;
    }
};

TEST_F(ShowroomTest, BrowsingWritesTheCarNumberAndAFirstSeenCarsOwnership) {
    EXPECT_EQ(g.store().ReadInt("carnumber"), 0);
    EXPECT_FALSE(g.store().Contains("Car_2"));
    showroom->changcar(1);
    showroom->changcar(1);
    EXPECT_EQ(g.store().ReadInt("carnumber"), 2);
    EXPECT_TRUE(g.store().Contains("Car_2"));
    // The key is written as 0, meaning not owned, which is why the buy panel replaces the main
    // menu.
    EXPECT_EQ(g.store().ReadInt("Car_2"), 0);
    EXPECT_TRUE(Shown("Canvas/BuyCarPanel"));
    EXPECT_FALSE(Shown("Canvas/MainMenu"));
    // The argument 2 steps back, here from car 2 to car 1, which is Car_20. The two calls further
    // down go to 0 and then stay there.
    showroom->changcar(2);
    EXPECT_EQ(g.store().ReadInt("Car_20"), 1) << "an owned car keeps its key";
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
    showroom->changcar(2);
    showroom->changcar(2);
    EXPECT_EQ(g.store().ReadInt("carnumber"), 0) << "no wrap-around";
}

TEST_F(ShowroomTest, EqualMoneyIsRefusedAndAClosedCloseUpPutsTheOldPartBack) {
    showroom->ChangCam(1);
    EXPECT_EQ(showroom->current, "Wheel1");
    showroom->ChangeWheel("Wheel3");
    EXPECT_EQ(ShownWithTag("Zerar", "Wheel3"), 4);
    // The part costs 500 and Buy wants more than that: 500 is refused, while 501 further down buys
    // it and leaves 1.
    showroom->Mony = 500;
    showroom->Buy();
    EXPECT_EQ(showroom->Mony, 500) << "equal money is not enough here";
    EXPECT_TRUE(g.engine->log().Contains("you dont have enough mony"));
    // Leaving the close-up puts back what `current` held when it opened, here Wheel1, because
    // Wheel3 was tried on but not paid for.
    showroom->ChangCam(2);
    EXPECT_EQ(ShownWithTag("Zerar", "Wheel1"), 4);
    EXPECT_EQ(ShownWithTag("Zerar", "Wheel3"), 0);

    showroom->ChangCam(1);
    showroom->ChangeWheel("Wheel5");
    showroom->Mony = 501;
    showroom->Buy();
    EXPECT_EQ(showroom->Mony, 1);
    showroom->ChangCam(2);
    EXPECT_EQ(ShownWithTag("Zerar", "Wheel5"), 4) << "a bought part stays";
}

TEST(StreetRace, EveryCarIsReleasedTogetherAtThreeSecondsOfGameTime) {
    for (float scale : {1.f, 0.5f}) {
        Game g;
        g.store().WriteInt("carnumber", 1);
        g.engine->LoadSceneNow("Street Race");
        g.engine->SetTimeScale(scale);
        engine::VehicleController* player = nullptr;
        // Looks everything up again on each call and also sets the outer `player`, which the last
        // check of the loop uses. One rival still disabled makes the second value false.
        auto released = [&] {
            player = g.engine->FindWithTag("Player")->GetComponent<engine::VehicleController>();
            bool rivals = true;
            for (auto* ai : g.engine->FindObjectsOfTypeAll<engine::AIRacerController>()) rivals = rivals && ai->enabled();
            return std::pair{player->controlEnabled, rivals};
        };
        float real = 0;
        // `real` counts real seconds and carries on into the second loop. At scale 0.5 the checks
        // fall at about 5.8 and 6.1 real seconds, either side of 3 seconds of game time.
        for (; real < 2.9f / scale; real += 1 / 60.f) g.engine->Frame(1 / 60.f);
        EXPECT_EQ(released(), (std::pair{false, false})) << "scale " << scale;
        EXPECT_TRUE(g.engine->FindPath("Canvas/Countdown/Two")->activeSelf());
        for (; real < 3.05f / scale; real += 1 / 60.f) g.engine->Frame(1 / 60.f);
        EXPECT_EQ(released(), (std::pair{true, true})) << "scale " << scale;
        EXPECT_TRUE(g.engine->FindPath("Canvas/Countdown/Go")->activeSelf());
        EXPECT_FALSE(g.engine->FindPath("Canvas/Countdown/Two")->activeSelf());
        EXPECT_EQ(game::CarName(player->gameObject()->name()), "Car_20") << "the car last shown in the showroom";
    }
}

}  // namespace
