// From launch to the main menu: scene times under every time scale, the loading screen's
// draws, the scene-start reset and the first-run block.
#include <gtest/gtest.h>

#include <set>

#include "engine/data/scene_loader.h"
#include "engine/render/texture_catalogue.h"
#include "engine/ui/image.h"
#include "game/menus/loading.h"
#include "game/menus/main_menu.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::Game;

// Follows the game from launch to the main menu and checks what the menu's start does to speed,
// screen and store. The tests prepare the store or the engine, load a scene, and step frames until
// the result can be read. `Place` links the scenes: the loading scene goes to the scene it names,
// and an unknown name ends at the menu.
TEST(SceneFlow, LaunchSplashAndLoadingTakeTheirGameTimeAtEveryTimeScale) {
    for (float scale : {1.f, 0.5f, 0.2f}) {
        Game g;
        g.engine->SetTimeScale(scale);  // as a level paused or slowed would leave it
        g.engine->LoadSceneNow("Launch");
        // Each wait starts where the one before ended, so `loading` is the stay in Start Scene and
        // `menu` the stay in Loading.
        double splash = g.RunUntilScene("Start Scene");
        double loading = g.RunUntilScene("Loading");
        double menu = g.RunUntilScene("Main Menu");
        const double frame = 1.0 / 60, slack = 3 * frame;
        // The results are real seconds, so game time is divided by the scale: at 0.2 the splash's
        // 2 seconds take 10 and the next scene's 16 take 80.
        EXPECT_NEAR(splash, 2 / scale, slack / scale) << "scale " << scale;
        EXPECT_NEAR(loading, 16 / scale, slack / scale) << "scale " << scale;
        EXPECT_NEAR(menu, 3 / scale, slack / scale) << "scale " << scale;
        EXPECT_EQ(g.engine->timeScale(), 1.f) << "the menu restores normal speed";
        EXPECT_EQ(g.store().ReadText("Place"), "Main Menu");
    }
}

TEST(SceneFlow, LoadingShowsAnyTipAndEveryBackgroundButTheLast) {
    std::set<std::string> tips, backgrounds;
    // The seeds are fixed, so every run draws the same sixty times, which is enough to meet each
    // of the five tips.
    for (unsigned long long seed = 1; seed <= 60; ++seed) {
        Game g;
        // The seed has to be set before the scene loads, or the draws would not depend on it.
        g.engine->random().Seed(seed);
        g.store().WriteText("Place", "Main Menu");
        g.engine->LoadSceneNow("Loading");
        g.engine->Frame(1 / 60.f);
        int shown = 0;
        for (auto* tip : g.engine->FindPath("Canvas/Tips")->children())
            if (tip->activeSelf()) {
                ++shown;
                tips.insert(tip->name());
            }
        EXPECT_EQ(shown, 1);
        backgrounds.insert(g.engine->FindPath("Canvas/Background")->GetComponent<engine::Image>()->sprite);
    }
    EXPECT_EQ(tips, (std::set<std::string>{"Tip0", "Tip1", "Tip2", "Tip3", "Tip4"}));
    EXPECT_EQ(backgrounds, (std::set<std::string>{"loading_city", "loading_dock", "loading_night"}));
}

// The rule that leaves out the last background would leave nothing to draw from a list of one, so
// that entry is shown after all.
TEST(SceneFlow, ALoneBackgroundIsAlwaysShown) {
    Game g;
    testing_support::BuildSceneFromText(*g.engine, R"({"objects": [
        {"name": "Picture", "components": [{"type": "Image"}]},
        {"name": "L", "components": [{"type": "Loading", "BackGrounds": ["only"], "Background": "Picture"}]}]})");
    g.engine->Frame(1 / 60.f);
    EXPECT_EQ(g.engine->FindPath("Picture")->GetComponent<engine::Image>()->sprite, "only");
}

TEST(SceneFlow, SceneStartResetRestoresSpeedAndTheStoredStartSize) {
    struct Case {
        int entry;
        int width, height;
    } cases[] = {{0, 1600, 900}, {1, 1270, 720}, {2, 1000, 600}, {7, 1000, 600}, {-1, 1000, 600}};
    // Entry 0 takes the stored ResWidth and ResHeight, 1 and 2 are fixed sizes, and numbers
    // outside the list, here 7 and -1, end at the same size as entry 2.
    for (auto& c : cases) {
        Game g;
        g.store().WriteInt("ResWidth", 1600);
        g.store().WriteInt("ResHeight", 900);
        g.store().WriteInt("Resolution", c.entry);
        g.engine->SetTimeScale(0.2f);
        game::MainMenu::Resolotion(*g.engine);
        EXPECT_EQ(g.engine->timeScale(), 1.f);
        EXPECT_EQ(g.engine->screen().width, c.width) << "entry " << c.entry;
        EXPECT_EQ(g.engine->screen().height, c.height) << "entry " << c.entry;
        EXPECT_TRUE(g.engine->screen().fullScreen);
    }
}

TEST(SceneFlow, TheFirstRunHappensOnceAndASecondStartWritesNothing) {
    Game g;
    // An unusual size, set before the first menu start, shows that ResWidth comes from the screen
    // in use and not from a constant.
    g.engine->SetResolution(1280, 800, true);
    g.engine->LoadSceneNow("Main Menu");
    g.engine->Frame(1 / 60.f);
    EXPECT_EQ(g.store().ReadInt("ResWidth"), 1280);
    EXPECT_EQ(g.store().ReadInt("Money"), 5000);

    // The player plays on: every first-run value changes.
    g.store().WriteInt("Money", 12);
    g.store().WriteFloat("Car_20Red", 0.5f);
    g.store().WriteInt("DriftLevellock", 4);
    // Counted after the test's own writes, so only the second menu start can raise it. The count
    // also catches a write that stores the value already there.
    uint64_t writes = g.store().store().writeCount();
    g.engine->LoadSceneNow("Main Menu");
    g.engine->Frame(1 / 60.f);
    EXPECT_EQ(g.store().store().writeCount(), writes);
    EXPECT_EQ(g.store().ReadInt("Money"), 12);
    EXPECT_EQ(g.store().ReadFloat("Car_20Red"), 0.5f);
}

TEST(SceneFlow, AnUnknownSceneNameLogsAndGoesToTheMenu) {
    Game g;
    g.store().WriteText("Place", "City Nowhere");
    g.engine->LoadSceneNow("Loading");
    EXPECT_GE(g.RunUntilScene("Main Menu", 5), 0);
    EXPECT_TRUE(g.engine->log().Contains(
        "error: cannot load scene 'City Nowhere': no scene of that name exists; going to 'Main Menu'"));
}

TEST(SceneFlow, EveryShippedSceneLoadsAndNamesOnlyPicturesThatExist) {
    Game g;
    engine::SceneFolder folder(std::string(DRIFT_ASSETS_DIR) + "/scenes");
    // Without this check an empty folder would pass, since the loop would have nothing to look at.
    ASSERT_GE(folder.names().size(), 4u);
    for (const std::string& name : folder.names()) {
        g.engine->LoadSceneNow(name);
        EXPECT_EQ(g.engine->sceneName(), name);
        EXPECT_FALSE(g.engine->Roots().empty()) << name;
        // An image with no picture name is allowed; a name that is given must be in the texture
        // catalogue.
        for (auto* image : g.engine->FindObjectsOfTypeAll<engine::Image>())
            EXPECT_TRUE(image->sprite.empty() || g.engine->textures().Exists(image->sprite))
                << name << ": " << image->gameObject()->Path() << " shows '" << image->sprite << "'";
        for (auto* loading : g.engine->FindObjectsOfTypeAll<game::Loading>())
            for (auto& picture : loading->BackGrounds) EXPECT_TRUE(g.engine->textures().Exists(picture)) << picture;
    }
    // This covers every scene loaded above: one log line of any kind from any of them fails the
    // test.
    EXPECT_EQ(g.engine->log().lines().size(), 0u);
}

}  // namespace
