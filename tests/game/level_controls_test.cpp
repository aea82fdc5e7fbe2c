// The level's on-screen control layouts, their chooser and nitro buttons, the steering camera,
// and the level prefab every driving scene places.
#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "engine/data/prefab_library.h"
#include "engine/input/touch_control.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_press.h"
#include "engine/ui/dropdown.h"
#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "game/modes/end_drift.h"
#include "game/play/camera_move.h"
#include "game/play/controller_set.h"
#include "game/play/game_menu.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using testing_support::Game;

// Builds the level prefab on its own, without a whole scene, and leaves the first frame to the
// tests. Between SetUp and Start a test can store a layout that the controls then read as they
// start. Once started, the helpers report which layouts are on and spawn a car the way a mode
// does.
struct LevelScreen : ::testing::Test {
    Game g;
    GameObject* level = nullptr;
    game::Controller_set* controls = nullptr;
    void SetUp() override {
        game::InitialiseFirstRun(g.store(), 1920, 1080, {"Zerar", "Car_20", "Car_2"});
        std::string error;
        level = g.engine->prefabs().Build(*g.engine, "GameMenu", nullptr, error);
        ASSERT_NE(level, nullptr) << error;
    }
    // The controls are looked up only after the frame, and tests that write keys must do so before
    // calling this.
    void Start() {
        g.engine->Frame(1 / 60.f);
        controls = g.engine->FindObjectOfType<game::Controller_set>();
        ASSERT_NE(controls, nullptr);
    }
    // One entry per layout in list order, taken from each layout's own switch whatever its
    // parents' state.
    std::vector<bool> LayoutsShown() const {
        std::vector<bool> out;
        for (auto& l : controls->ControllType) out.push_back(l->activeSelf());
        return out;
    }
    // Finds the template by name in the menu's own list, spawns it and has it set up at once.
    // Returns null for a name that is not listed.
    GameObject* Car(const char* prefab) {
        auto* menu = g.engine->FindObjectOfType<game::GameMenu>();
        for (auto& t : menu->Cars)
            if (t->name() == prefab) {
                GameObject* car = g.engine->Instantiate(*t.Get(), {0, 1, 0}, {});
                menu->CarInstantiate();
                return car;
            }
        return nullptr;
    }
};

TEST_F(LevelScreen, ThePrefabCarriesEveryCarOfTheTableAndTheLooksItNeeds) {
    auto* menu = level->GetComponent<game::GameMenu>();
    engine::Value names;
    std::string error;
    ASSERT_TRUE(g.engine->assets().TableColumn("cars", "name", names, error)) << error;
    ASSERT_EQ(menu->Cars.size(), names.items().size());
    // The order must match as well as the names, so a position in the table picks the same car in
    // the level.
    for (size_t i = 0; i < menu->Cars.size(); ++i) EXPECT_EQ(menu->Cars[i]->name(), names.items()[i].AsString());
    EXPECT_GE(menu->Textures.size(), 18u);
    EXPECT_EQ(menu->ShadowsMaterial.size(), 2u);
    Start();
    EXPECT_GE(controls->ControllType.size(), 3u);
    // The position chosen in the dropdown is used as the position of the layout, so the two lists
    // must be equally long.
    EXPECT_EQ(controls->Setter_DropDown->options.size(), controls->ControllType.size());
    EXPECT_FALSE(menu->PausePanel->activeSelf());
}

TEST_F(LevelScreen, TheStoredLayoutShowsAndAChoiceHidesEveryOther) {
    g.store().WriteInt(game::key::Controll, 2);
    Start();
    EXPECT_EQ(LayoutsShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(controls->Setter_DropDown->value, 2);
    // Layout 2 is the current one, so this leaves a second layout on as well. Choosing 1 must then
    // switch off both 0 and 2, which hiding only the previous layout would not do.
    controls->ControllType[0]->SetActive(true);  // as a scene could have left it
    controls->Setter_DropDown->SetValue(1);
    EXPECT_EQ(LayoutsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(g.store().ReadInt(game::key::Controll), 1);
}

TEST_F(LevelScreen, AStoredLayoutPastTheListShowsTheFirst) {
    // There are three layouts, so 9 would read past the end of the list.
    g.store().WriteInt(game::key::Controll, 9);
    Start();
    EXPECT_EQ(LayoutsShown(), (std::vector<bool>{true, false, false}));
}

// The three cases separate the two sources of nitro: none at all, a saved upgrade on a car that
// comes without it, and a template that has its own while the saved amount is zero.
TEST_F(LevelScreen, NitroButtonsShowOnlyForACarWithNitroAfterItIsKnown) {
    struct Case {
        const char* car;
        float upgrade;
        bool shown;
    } cases[] = {{"Car_20", 0, false}, {"Car_20", 25, true}, {"Car_2", 0, true}};
    for (const Case& c : cases) {
        Game fresh;
        game::InitialiseFirstRun(fresh.store(), 1920, 1080, {"Zerar", "Car_20", "Car_2"});
        fresh.store().WriteFloat(game::CarKey(c.car, "Nitro"), c.upgrade);
        // The helpers work on the fixture's engine, so the fresh one takes its place for this
        // round and is handed back at the end, to be destroyed with the Game it came from. The
        // level and controls pointers lead into that engine, which is why each round sets them
        // anew.
        std::swap(g.engine, fresh.engine);
        std::string error;
        level = g.engine->prefabs().Build(*g.engine, "GameMenu", nullptr, error);
        Start();
        Car(c.car);
        GameObject* nitro = controls->Nitro_Keys[0].Get();
        // The buttons must still be hidden 1.4 seconds after the spawn and be settled by 1.6, so
        // the decision has to fall between the two checks.
        testing_support::RunFor(*g.engine, 1.4f);
        EXPECT_FALSE(nitro->activeSelf()) << c.car;
        testing_support::RunFor(*g.engine, 0.2f);
        EXPECT_EQ(nitro->activeSelf(), c.shown) << c.car << " +" << c.upgrade;
        std::swap(g.engine, fresh.engine);
    }
}

// In a drift level: the pause menu holds the screen over the level's own displays, while the
// level's end panel leaves the car under the player's control (it keeps driving, and may still
// reach the end after the time is up).
TEST(LevelPanels, ThePauseMenuHoldsTheScreenAndTheEndPanelLeavesThePedals) {
    Game g;
    game::InitialiseFirstRun(g.store(), 1920, 1080, {"Zerar", "Car_20"});
    g.store().WriteText(game::key::Mode, "DriftMode");
    g.store().WriteInt(game::key::DriftLevels, 0);
    g.engine->LoadSceneNow("City Same");
    g.engine->Frame(1 / 60.f);
    // Gives the middle of an item in canvas coordinates, the place where the tests below press.
    auto centre = [&](const char* path) {
        engine::Rect r = g.engine->FindPath(path)->GetComponent<engine::RectTransform>()->CanvasRect();
        return std::pair{r.x + r.width / 2, r.y + r.height / 2};
    };
    // Returns the control that would receive a press at the item's middle, or null if none would.
    // This tests what lies on top there, not merely whether the item is active.
    auto reaches = [&](const char* path) {
        auto [x, y] = centre(path);
        return engine::HitCanvas(*g.engine, x, y).control;
    };
    const char* kThrottle = "GameMenu/Canvas/Controls/Pedals/Throttle";
    const char* kResume = "GameMenu/Canvas/PausePanel/Card/Resume";
    auto* throttle = g.engine->FindPath(kThrottle)->GetComponent<engine::TouchControl>();
    // Shows that the pedal can be reached to begin with. Without this, finding nothing there
    // during the pause would prove little.
    ASSERT_EQ(reaches(kThrottle), throttle);

    auto* menu = g.engine->FindObjectOfType<game::GameMenu>();
    menu->PauseGame();
    EXPECT_EQ(reaches(kThrottle), nullptr);
    EXPECT_EQ(reaches(kResume), g.engine->FindPath(kResume)->GetComponent<engine::Button>());
    const GameObject* card = g.engine->FindPath("GameMenu/Canvas/PausePanel/Card");
    // Takes the item drawn last and climbs through its parents. The climb ends at the card if the
    // item belongs to the pause menu, and at null otherwise, which fails the comparison.
    const GameObject* last = engine::CanvasItems(*g.engine).back().object;
    while (last && last != card) last = last->parent();
    EXPECT_EQ(last, card) << "the pause menu is drawn over the drift clock";
    // The pause must be over before the end panel is tried, or it would still be holding the
    // pedals itself.
    menu->ExitPause();

    g.engine->FindObjectOfType<game::EndDrift>()->End("116");
    EXPECT_EQ(reaches(kThrottle), throttle);
    EXPECT_NE(reaches("GameMenu/Canvas/HUD/PauseButton"), nullptr);
}

TEST(CameraMove, ThePivotLeansTowardTheSteeringAndComesBackOnlyWhenItIsLetGo) {
    engine::Engine e;
    GameObject* pivot = e.CreateObject("Pivot");
    auto* cam = pivot->AddComponent<game::CameraMove>();
    cam->mm = 0.3f;
    cam->nn = 9;  // 0.15 a frame at 1/60 s
    // The steps share one pivot, so each starts where the last one ended. Four frames of 0.15 give
    // 0.6, and three frames back leave 0.15. Going out stops at 2.1 after 14 steps, and the rest
    // of the 30 frames add nothing. Crossing from 2.1 to -2.1 takes 28 steps, so 42 frames are
    // more than enough.
    struct Step {
        float steer;
        int frames;
        float x;
    } steps[] = {
        {1, 4, 0.6f},       // leans right
        {0.2f, 10, 0.6f},   // light steering holds it
        {-0.2f, 10, 0.6f},
        {0, 3, 0.15f},      // let go: back toward the middle
        {0, 10, 0},         // and stops inside the band
        {1, 30, 2.1f},      // out to the reach, one step past it
        {-1, 42, -2.1f},
    };
    for (const Step& s : steps) {
        e.input().SetAxis("Horizontal", s.steer);
        for (int i = 0; i < s.frames; ++i) e.Frame(1 / 60.f);
        // The position is a sum of many float steps, so it is compared with a small tolerance. The
        // height is never touched and can be compared exactly.
        EXPECT_NEAR(pivot->localPosition.x, s.x, 1e-3) << "steer " << s.steer;
        EXPECT_EQ(pivot->localPosition.y, 0);
    }
}

// Both sides are checked one after the other within a single frame. From 0.15 a step of 0.3 leads
// to -0.15, which is outside the band on the other side, so a second step brings the pivot back
// and it appears not to have moved.
TEST(CameraMove, AStepWiderThanTheBandCanCancelItself) {
    engine::Engine e;
    GameObject* pivot = e.CreateObject("Pivot");
    pivot->localPosition = {0.15f, 0, 0};
    pivot->AddComponent<game::CameraMove>()->nn = 18;  // 0.3 a frame: over to -0.15, and back
    e.Frame(1 / 60.f);
    EXPECT_NEAR(pivot->localPosition.x, 0.15f, 1e-5);
}

}  // namespace
