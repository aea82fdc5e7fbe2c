// Pictures of the three driving maps: each from three places at driver's height and from
// above, and its top-down picture drawn from the map's data. Saved for a look by eye (the
// ones in docs/maps come from here); the checks are that each shows a world, not a blank
// sky, and that the maps do not look alike.
#include <algorithm>
#include <cmath>

#include "content/free_drive.h"
#include "content/map_picture.h"
#include "content/map_world.h"
#include "engine/data/assets.h"
#include "engine/render/camera_follow.h"
#include "tests/render/picture.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

struct Place {
    const char* map;
    const char* anchors[3];
};
const Place kPlaces[] = {
    {"City Same", {"Spawn0", "Drift4 Start", "Race5 Start"}},
    {"DockYard", {"Spawn0", "Drift6 Start", "Spawn2"}},
    {"Jungle", {"Spawn0", "Spawn1", "Spawn2"}},
};

class MapPicture : public WindowFixture, public ::testing::WithParamInterface<Place> {};

// The average colour of a picture, a rough print of what a place looks like.
engine::Color Mean(const engine::TextureImage& img) {
    double sum[3] = {0, 0, 0};
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        for (int k = 0; k < 3; ++k) sum[k] += img.rgba[i + size_t(k)];
    double n = double(img.rgba.size() / 4) * 255;
    return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1};
}

TEST_P(MapPicture, EachPlaceShowsTheWorld) {
    const Place& place = GetParam();
    SetUpGame();
    OpenWindow();
    engine.LoadSceneNow(place.map);
    ASSERT_EQ(engine.sceneName(), place.map);
    // No mode is stored, so the level spawns no car: a Free Drive puts one at the first spawn.
    engine.CreateObject("Free Drive")->AddComponent<content::FreeDrive>()->at =
        engine.FindPath(std::string("Map/Anchors/") + place.anchors[0]);
    Frames(2);
    engine::GameObject* car = engine.FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* follow = engine.FindObjectOfType<engine::CameraFollow>();
    ASSERT_NE(follow, nullptr);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* anchor = engine.FindPath(std::string("Map/Anchors/") + place.anchors[i]);
        ASSERT_NE(anchor, nullptr) << place.anchors[i];
        engine.SetTimeScale(1);
        car->localPosition = anchor->position() + engine::Vec3{0, 0.9f, 0};
        car->localRotation = anchor->rotation();
        Frames(30);  // the car settles on its wheels
        follow->Snap();
        engine.SetTimeScale(0);
        engine::TextureImage street = Frames(2);
        Save(street, std::string(place.map) + " " + std::to_string(i + 1));
        EXPECT_GT(LumaSpread(street), 12) << place.anchors[i] << ": the picture is blank";
    }
    // From above, looking down over the first place.
    engine::GameObject* eye = engine.FindPath("Camera Rig/Pivot/Main Camera");
    ASSERT_NE(eye, nullptr);
    follow->SetEnabled(false);
    engine::GameObject* rig = engine.FindPath("Camera Rig");
    rig->localPosition = engine.FindPath(std::string("Map/Anchors/") + place.anchors[0])->position() + engine::Vec3{0, 260, -260};
    rig->localRotation = engine::Quat::Euler({45, 0, 0});
    engine::TextureImage above = Frames(2);
    Save(above, std::string(place.map) + " above");
    EXPECT_GT(LumaSpread(above), 12);
    engine.SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapPicture, ::testing::ValuesIn(kPlaces), [](const auto& info) {
    std::string name = info.param.map;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
});

// Drawn from the data alone: the roads, the water and the routes show, and the three maps'
// pictures are unlike each other.
TEST(MapTopDown, PicturesShowRoadsAndDiffer) {
    engine::Assets assets(DRIFT_ASSETS_DIR);
    content::MapCache cache;
    std::vector<engine::Color> looks;
    for (const Place& place : kPlaces) {
        std::string error;
        auto map = cache.Get(assets, place.map, error);
        ASSERT_TRUE(map) << error;
        engine::TextureImage picture = content::DrawMapPicture(*map, 1024, true);
        Save(picture, std::string(place.map) + " top");
        // Road tarmac is drawn dark grey; a map is mostly something else around it.
        int road = CountNear(picture, {0, 0, 1024, 1024}, {0.2f, 0.2f, 0.23f, 1}, 12);
        EXPECT_GT(road, 1024 * 1024 / 100) << place.map;
        EXPECT_LT(road, 1024 * 1024 / 2) << place.map;
        looks.push_back(Mean(picture));
    }
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            float d = std::fabs(looks[a].r - looks[b].r) + std::fabs(looks[a].g - looks[b].g) +
                      std::fabs(looks[a].b - looks[b].b);
            EXPECT_GT(d, 0.05f) << kPlaces[a].map << " and " << kPlaces[b].map << " look alike from above";
        }
}

}  // namespace
}  // namespace render_test
