// Saved values that a damaged or edited store may hold: the game says so and goes on.
#include <gtest/gtest.h>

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

}  // namespace
