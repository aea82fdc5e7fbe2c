// Saved values that a damaged or edited store may hold: the game says so and goes on.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "app/game_setup.h"
#include "game/menus/main_menu.h"
#include "tests/support/game_fixture.h"

namespace {

TEST(StoredValues, AStoredScreenSizeNoDisplayHasKeepsTheScreenAsItWas) {
    for (auto [w, h] : {std::pair{2147483647, 2147483647}, {16384, 16384}, {0, 0}, {-5, 900}}) {
        testing_support::Game g;
        g.engine->SetResolution(1280, 720, true);
        g.store().WriteInt("ResWidth", w);
        g.store().WriteInt("ResHeight", h);
        g.store().WriteInt("Resolution", 0);
        game::MainMenu::Resolotion(*g.engine);
        EXPECT_EQ(g.engine->screen().width, 1280) << w << " x " << h;
        EXPECT_EQ(g.engine->screen().height, 720) << w << " x " << h;
        EXPECT_TRUE(g.engine->log().Contains("error: refused a screen size of " + std::to_string(w) + " x " +
                                             std::to_string(h) + ": each side is 1 to 8192 pixels"));
    }
}

// The game hands the stored render scale to the window when it starts; a share the settings do
// not offer (an edited store, a step no longer in the list) is drawn automatically.
TEST(StoredValues, TheStoredRenderScaleIsAppliedAtStartAndAnythingElseIsAutomatic) {
    struct Case {
        std::optional<int> stored;
        float share;
    } cases[] = {{std::nullopt, 0}, {0, 0},  {100, 1},  {85, 0.85f},  {40, 0.4f},     {63, 0},
                 {30, 0},           {-5, 0}, {250, 0},  {INT_MAX, 0}, {INT_MIN, 0}};
    for (auto& c : cases) {
        testing_support::TempDir dir;
        const app::GameSetup setup{DRIFT_ASSETS_DIR, dir.File("progress.db")};
        std::string message;
        {
            engine::Engine before;
            ASSERT_EQ(app::SetUpGame(before, setup, message), app::SetupResult::Ready) << message;
            if (c.stored) game::ProgressStore::Of(before).WriteInt("RenderScale", *c.stored);
        }
        engine::Engine engine;
        engine.SetRenderScale(0.5f);
        ASSERT_EQ(app::SetUpGame(engine, setup, message), app::SetupResult::Ready) << message;
        EXPECT_FLOAT_EQ(engine.renderScale(), c.share) << (c.stored ? std::to_string(*c.stored) : "missing");
        for (const std::string& line : engine.log().lines()) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
    }
}

}  // namespace
