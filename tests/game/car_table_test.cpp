// The one table of the game's cars: every car list of every scene is read from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/car_model.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/data/prefab_library.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/data/assets.h"
#include "game/menus/main_menu.h"
#include "tests/support/game_fixture.h"
#include "tests/support/test_scene.h"

namespace {

// Reads the shipped car table and a series of small written ones, checking which rows are accepted
// and what the refusals say. Row and Cars build JSON text, FullErrorOfTable writes it to a folder
// named after the running test and reads it back through ReadCarTable, and ErrorOfTable cuts off
// the part that holds the path. Other tests go on to what depends on the table: the main menu's
// list, and the two starting cars that must still be built when the table is refused.
TEST(CarTable, HoldsTheTwoStartingCarsWithTheSecondOfThemAtIndexOne) {
    engine::Assets assets(DRIFT_ASSETS_DIR);
    std::vector<content::CarModel> cars;
    std::string error;
    ASSERT_TRUE(content::ReadCarTable(assets, cars, error)) << error;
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
    ASSERT_TRUE(content::ReadCarTable(g.engine->assets(), cars, error)) << error;
    // Sizes are compared first with an ASSERT because the loop below indexes both lists by the
    // same number.
    ASSERT_EQ(menu->Cars.size(), cars.size());
    for (size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(menu->Cars[i], cars[i].name);
}

// This run's folder of table files: another run of the tests may be writing its own beside it.
const std::string& TablesRoot() {
    // Built on the first call and kept until the process ends, so all the tests in one run share
    // one root.
    static const testing_support::TempDir root;
    return root.path;
}

// What reading a table whose "cars" list is `cars` (JSON text) says: "read", or the error.
std::string FullErrorOfTable(const std::string& cars) {
    // One folder per test: the tests of this file may run side by side.
    const std::string dir = TablesRoot() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // An ofstream does not create missing folders, so the tables folder has to exist before the
    // file is opened.
    std::filesystem::create_directories(dir + "/tables");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before ReadCarTable opens it.
    std::ofstream(dir + "/tables/cars.json") << "{\"cars\": " << cars << "}";
    engine::Assets assets(dir);
    std::vector<content::CarModel> read;
    std::string error;
    bool ok = content::ReadCarTable(assets, read, error);
    return ok ? "read" : error;
}

// The error after "table cars (PATH)".
std::string ErrorOfTable(const std::string& cars) {
    std::string error = FullErrorOfTable(cars);
    // Cuts after the first closing bracket, so "table cars (PATH): 0 cars" becomes ": 0 cars". A
    // bracket inside the path would cut too early.
    return error == "read" ? error : error.substr(error.find(')') + 1);
}

std::string Row(const std::string& name, const std::string& extra = "") {
    return R"({"name": ")" + name +
           R"(", "price": 0, "spoilerMount": true, "mass": 1150, "engineTorque": 300, "brakeTorque": 1400, )"
           R"("maxSpeed": 180, "fuelTank": 40, "nitro": 0, "drive": "rear", "length": 4.1, "width": 1.75, )"
           R"("body": "saloon", "height": 1.4, "wheelbase": 2.5, "cabinFront": 0.38, "cabinRear": 0.78, )"
           R"("rake": 1.5, "rearRake": 1.1, "nose": 0.5, "tail": 0.4)" +
           extra + "}";
}

// The two required starting cars come first, so the row under test is the third. Rows are counted
// from 0, which is why the errors speak of row 2.
std::string Cars(const std::string& third) { return "[" + Row("Zerar") + ", " + Row("Car_20") + ", " + third + "]"; }

// Each case spoils one thing in an otherwise good table and expects the exact error. The replace
// calls find the column's text in an identical row and swap that many characters, so the lengths
// must match the text in Row. Two limits depend on other columns: a wheelbase of 3.5 on a length
// of 4.1 is about 0.85 of it, above 0.75, and a cabinRear of 0.48 is only 0.1 behind a cabinFront
// of 0.38.
TEST(CarTable, RefusesBadRowsNamingTheFileRowAndColumn) {
    std::string tooLong(100000, 'x');
    struct Case {
        std::string cars, error;
    } cases[] = {
        {Cars(Row("Car_3")), "read"},
        {"[]", ": 0 cars, expected 1 to 25"},
        {"[" + Row("Car_20") + "]", ": the starting car \"Zerar\" is missing"},
        {Cars(Row("Car_3", R"(, "colour": 3)")), ", row 2, column \"colour\": no such column"},
        {Cars(R"({"name": "Car_3"})"), ", row 2, column \"price\": missing"},
        {Cars("7"), ", row 2: expected an object of columns, found an integer"},
        {Cars(Row("Car_3").replace(Row("Car_3").find("\"price\": 0"), 10, "\"price\": -5")),
         ", row 2, column \"price\": expected 0 to 1e+08, found -5"},
        {Cars(Row("Car_3").replace(Row("Car_3").find("\"engineTorque\": 300"), 19, "\"engineTorque\": -300")),
         ", row 2, column \"engineTorque\": expected 1 to 20000, found -300"},
        {Cars(Row("Car_3").replace(Row("Car_3").find("\"length\": 4.1"), 13, "\"length\": 1e300")),
         ", row 2, column \"length\": expected 2 to 20, found 1e+300"},
        {Cars(Row("Car_3").replace(Row("Car_3").find("\"mass\": 1150"), 12, "\"mass\": \"heavy\"")),
         ", row 2, column \"mass\": expected a number, found a string"},
        {Cars(Row("Car/3")), ", row 2, column \"name\": a name cannot hold \"/\", which separates the steps of an object path"},
        {Cars(Row("Car\\u00003")), ", row 2, column \"name\": a name cannot hold control characters"},
        {Cars(Row(tooLong)), ", row 2, column \"name\": a name is at most 64 bytes"},
        {Cars(Row("")), ", row 2, column \"name\": expected a name, found an empty text"},
        {Cars(Row("Zerar")), ", row 2, column \"name\": \"Zerar\" is listed twice"},
        {Cars(Row("Car_3").replace(Row("Car_3").find("\"saloon\""), 8, "\"van\"")),
         ", row 2, column \"body\": expected one of 'hatchback', 'saloon', 'coupe', 'estate', 'pickup' or 'muscle', found 'van'"},
        {Cars(Row("Car_3").replace(Row("Car_3").find("\"wheelbase\": 2.5"), 16, "\"wheelbase\": 3.5")),
         ", row 2, column \"wheelbase\": expected 0.45 to 0.75 of the length"},
        {Cars(Row("Car_3").replace(Row("Car_3").find("\"cabinRear\": 0.78"), 17, "\"cabinRear\": 0.48")),
         ", row 2, column \"cabinRear\": expected at least 0.2 behind cabinFront"},
    };
    // Only the start of the table is printed on a failure, since one case holds a name of 100000
    // characters.
    for (const Case& c : cases) EXPECT_EQ(ErrorOfTable(c.cars), c.error) << c.cars.substr(0, 300);
}

TEST(CarTable, ARefusedTableLeavesTheStartingCarsToDrive) {
    FullErrorOfTable("[" + Row("Zerar", R"(, "colour": 1)") + "]");  // leaves the folder in place
    engine::Engine engine;
    // The folder name repeats this test's name because FullErrorOfTable names its folder after the
    // running test. Renaming the test means changing this text too.
    engine.assets().SetRoot(TablesRoot() + "/ARefusedTableLeavesTheStartingCarsToDrive");
    content::AddBuiltContent(engine);
    // The refusal has to be the first line in the log; at(0) throws if nothing was logged, which
    // fails the test.
    EXPECT_NE(engine.log().lines().at(0).find("cannot build the cars: table cars ("), std::string::npos)
        << engine.log().lines().at(0);
    for (const char* car : {"Zerar", "Car_20"}) {
        std::string error;
        // The refused table listed only a spoiled Zerar and no Car_20, so neither car can have
        // come from its rows.
        engine::GameObject* built = engine.prefabs().Build(engine, car, nullptr, error);
        ASSERT_NE(built, nullptr) << car << ": " << error;
        EXPECT_NE(built->GetComponent<engine::VehicleController>(), nullptr) << car;
    }
}

TEST(CarTable, TheErrorNamesTheTablesFile) {
    // Uses the uncut error, because the path that ErrorOfTable removes is what is being checked.
    EXPECT_EQ(FullErrorOfTable("[]"), "table cars (" + TablesRoot() +
                                          "/TheErrorNamesTheTablesFile/tables/cars.json): 0 cars, expected 1 to 25");
}

}  // namespace
