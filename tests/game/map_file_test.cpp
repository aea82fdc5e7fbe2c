// A map file is checked field by field: a broken one is refused with a message that names the
// file and the field, and the scene that places it does not load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_setup.h"
#include "content/map_builder.h"
#include "content/map_data.h"
#include "engine/data/json.h"
#include "tests/support/test_scene.h"

namespace {

// A small sound map, which each case breaks in one place.
const char* kSound = R"({
  "name": "Tiny", "size": 400, "cell": 20,
  "nodes": { "A": [-100, -100], "B": [100, -100], "C": [100, 100], "D": [-100, 100], "E": [0, 0] },
  "roads": [ { "name": "Loop", "through": ["A", "B", "C", "D"], "loop": true, "width": 10 } ],
  "routes": [ { "name": "Drift0", "through": ["A", "B", "C", "D"], "loop": true } ],
  "anchors": { "Spawn0": { "at": "A", "toward": "B" } }
})";

// Makes a variant of a map by replacing the first occurrence of a piece of text in a copy. The
// tests pass such variants of kSound to Read, which parses, checks and builds them in memory, and
// compare the error with the field that was changed. The last test instead writes a broken map to
// disk and loads a scene that places it. A piece that is not found fails the test, since the edit
// would otherwise leave the map sound without anyone noticing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Stops at the first stage that fails, so BuildMap only sees a map that ReadMap accepted, and
// error holds that stage's message. The path is only a name for the messages: the text comes from
// the caller, not from disk.
bool Read(const std::string& text, content::MapData& map, content::BuiltMap& built, std::string& error) {
    engine::Value doc;
    if (!engine::ParseJson(text, doc, error)) return false;
    return content::ReadMap(doc, "maps/Tiny.json", map, error) && content::BuildMap(map, built, error);
}

TEST(MapFile, ASoundMapBuildsItsRoutesAndAnchors) {
    content::MapData map;
    content::BuiltMap built;
    std::string error;
    ASSERT_TRUE(Read(kSound, map, built, error)) << error;
    ASSERT_NE(built.FindRoute("Drift0"), nullptr);
    // The loop is a square with corners at 100 and -100, so four sides of 200 make 800.
    EXPECT_NEAR(built.roadLength, 800, 1);
    EXPECT_NE(built.FindAnchor("Spawn0"), nullptr);
    // The file lists only Spawn0. This anchor comes from the build, which adds one for the route's
    // start.
    EXPECT_NE(built.FindAnchor("Drift0 Start"), nullptr);
    EXPECT_FLOAT_EQ(built.FindAnchor("Spawn0")->heading, 90);  // from A toward B is +X
    // The map's single road gives two lanes.
    EXPECT_EQ(built.lanes.size(), 2u);
}

TEST(MapFile, BrokenFilesAreRefusedNamingTheField) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // The same list of points stands in the road and in the route, so the road cases include the
    // text up to "width" to hit the road. Some limits follow from other fields: size 400 allows
    // coordinates from -200 to 200, so 9000 is refused. Point E exists, but the loop joins only
    // A-B, B-C, C-D and D-A, so a route from B to E has no road.
    const Case cases[] = {
        {R"("size": 400)", R"("size": 1e30)", "maps/Tiny.json: size: expected a number from 200 to 4000"},
        {R"("size": 400)", R"("size": "big")", "maps/Tiny.json: size: expected a number, found a string"},
        {R"("cell": 20)", R"("cell": 20, "colour": 3)", "maps/Tiny.json: colour: unknown field"},
        {R"("cell": 20)", R"("cell": 0.01)", "maps/Tiny.json: cell: expected a number from 2 to 100"},
        {R"("width": 10)", R"("width": -4)", "maps/Tiny.json: roads[0].width: expected a number from 3 to 40"},
        {R"(["A", "B", "C", "D"], "loop": true, "width")", R"(["A"], "loop": true, "width")",
         "maps/Tiny.json: roads[0].through: a road runs through two points or more"},
        {R"(["A", "B", "C", "D"], "loop": true, "width")", R"(["A", "Q"], "loop": true, "width")",
         "maps/Tiny.json: roads[0].through[1]: no point is named 'Q'"},
        {R"(["A", "B", "C", "D"], "loop": true, "width")", R"(["A", [-100, -100]], "loop": true, "width")",
         "maps/Tiny.json: roads[0].through[1]: the same place as the point before it"},
        {R"("A": [-100, -100])", R"("A": [-100, 9000])", "maps/Tiny.json: nodes.A[1]: expected a number from -200 to 200"},
        {R"("roads": [ { "name": "Loop", "through": ["A", "B", "C", "D"], "loop": true, "width": 10 } ])",
         R"("roads": [])", "maps/Tiny.json: roads: a map needs at least one road"},
        {R"("through": ["A", "B", "C", "D"], "loop": true } ])", R"("through": ["A", "B", "E"], "loop": true } ])",
         "maps/Tiny.json: routes[0].through[2]: no road joins 'B' and 'E'"},
        {R"("toward": "B")", R"("toward": "Z")", "maps/Tiny.json: anchors.Spawn0.toward: no point is named 'Z'"},
        {R"("cell": 20)", R"("cell": 20, "grids": [{"name": "G", "columns": 500, "rows": 2}])",
         "maps/Tiny.json: grids[0].columns: expected a number from 2 to 40"},
        {R"("cell": 20)", R"("cell": 20, "props": [{"kind": "tree", "area": [0, 0, 50, 50], "count": 1e9}])",
         "maps/Tiny.json: props[0].count: expected a number from 0 to 20000"},
        {R"("cell": 20)", R"("cell": 20, "props": [{"kind": "statue", "along": "Loop"}])",
         "maps/Tiny.json: props[0].kind: 'statue' is not one of light, tree, palm"},
    };
    // Map, result and error are new for each case, so nothing left by one refusal can affect the
    // next.
    for (const Case& c : cases) {
        content::MapData map;
        content::BuiltMap built;
        std::string error;
        EXPECT_FALSE(Read(Replace(kSound, c.from, c.to), map, built, error)) << c.to;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the error begins with the message and allows more text after it.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "found: " << error;
    }
}

// A road that crosses itself, a loop through one place twice and props spaced to nothing
// still build: odd shapes are the author's choice, not a fault.
TEST(MapFile, OddButSoundShapesBuild) {
    // In the order A, C, B, D, the line from A to C and the line from B to D cross at the origin.
    std::string figure = Replace(kSound, R"(["A", "B", "C", "D"], "loop": true, "width")",
                                 R"(["A", "C", "B", "D"], "loop": true, "smooth": true, "width")");
    // The route has to go: it runs from A to B, which the reordered road no longer joins, and the
    // map would be refused for that. Lights two units apart take its place.
    figure = Replace(figure, R"("routes": [ { "name": "Drift0", "through": ["A", "B", "C", "D"], "loop": true } ],)",
                     R"("props": [{"kind": "light", "along": "Loop", "spacing": 2}],)");
    content::MapData map;
    content::BuiltMap built;
    std::string error;
    EXPECT_TRUE(Read(figure, map, built, error)) << error;
}

// The stream is a temporary, so the file is closed and complete when the statement ends. It
// creates no folders, so the caller must make them first.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// The scene that places a broken map does not load: the error is logged and the game goes
// to the menu, as for a scene that does not exist.
TEST(MapFile, ASceneWithABrokenMapGoesToTheMenu) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.File("maps"));
    std::filesystem::create_directories(assets.File("scenes"));
    std::filesystem::create_directories(assets.File("tables"));
    // The shipped car table is used as it is, while the map and scenes are written here.
    std::filesystem::copy_file(std::string(DRIFT_ASSETS_DIR) + "/tables/cars.json", assets.File("tables/cars.json"));
    Write(assets.File("maps/Tiny.json"), Replace(kSound, R"("width": 10)", R"("width": "wide")"));
    Write(assets.File("scenes/Tiny.json"), R"({"objects": [{"prefab": "Tiny Map", "name": "Map"}]})");
    // The fallback needs a menu scene to go to, and one object is enough.
    Write(assets.File("scenes/Main Menu.json"), R"({"objects": [{"name": "Menu"}]})");
    // Declared before the engine, as the assets directory is, so the engine is destroyed before
    // either of them.
    testing_support::TempDir store;
    engine::Engine engine;
    std::string message;
    // Set-up must succeed although the broken map is already in the folder: the fault comes up
    // only when a scene places the map.
    ASSERT_EQ(app::SetUpGame(engine, {assets.path, store.File("progress.db")}, message), app::SetupResult::Ready);
    engine.LoadSceneNow("Tiny");
    EXPECT_EQ(engine.sceneName(), "Main Menu");
    bool named = false;
    // Both parts must be in the same line, so the log ties the scene that failed to the field that
    // caused it.
    for (const std::string& line : engine.log().lines())
        named = named || (line.find("cannot load scene 'Tiny'") != std::string::npos &&
                          line.find("maps/Tiny.json: roads[0].width: expected a number, found a string") != std::string::npos);
    EXPECT_TRUE(named);
}

}  // namespace
