// The one table of the game's cars: every car list of every scene is read from it.
#include <gtest/gtest.h>

#include "content/car_model.h"
#include "engine/data/assets.h"
#include "game/menus/main_menu.h"
#include "tests/support/game_fixture.h"

namespace {

TEST(CarTable, HoldsTheTwoStartingCarsWithTheSecondOfThemAtIndexOne) {
    engine::Assets::SetRoot(DRIFT_ASSETS_DIR);
    std::vector<content::CarModel> cars;
    std::string error;
    ASSERT_TRUE(content::ReadCarTable(cars, error)) << error;
    ASSERT_GE(cars.size(), 2u);
    ASSERT_LE(cars.size(), content::kMaxCars);
    auto has = [&](const char* name) {
        return std::any_of(cars.begin(), cars.end(), [&](auto& c) { return c.name == name; });
    };
    EXPECT_TRUE(has("Zerar"));
    EXPECT_TRUE(has("Car_20"));
    // "ChooseCar" starts at 1: a new player drives a car they own.
    EXPECT_TRUE(cars[1].name == "Zerar" || cars[1].name == "Car_20");
}

TEST(CarTable, TheMenusCarListIsTheTablesInItsOrder) {
    testing_support::Game g;
    g.engine->LoadSceneNow("Main Menu");
    auto* menu = g.engine->FindObjectOfType<game::MainMenu>();
    ASSERT_NE(menu, nullptr);
    std::vector<content::CarModel> cars;
    std::string error;
    ASSERT_TRUE(content::ReadCarTable(cars, error)) << error;
    ASSERT_EQ(menu->Cars.size(), cars.size());
    for (size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(menu->Cars[i], cars[i].name);
}

}  // namespace
