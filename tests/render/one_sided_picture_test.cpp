// The maps' meshes are drawn one-sided: the faces turned away from the eye are skipped. That
// is only sound if every face the builder makes looks toward where it is seen from (a kerb's
// side toward its road, a quay wall toward the water): the street views must not change when
// the same meshes are drawn from both sides.
#include <cctype>
#include <memory>
#include <string>

#include "content/free_drive.h"
#include "engine/render/camera_follow.h"
#include "engine/render/static_mesh.h"
#include "tests/render/picture.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

struct View {
    const char* map;
    const char* anchor;
};
const View kViews[] = {
    {"City Same", "Spawn0"}, {"City Same", "Drift4 Start"}, {"DockYard", "Drift6 Start"},
    {"DockYard", "Spawn2"},  {"Jungle", "Spawn1"},
};

class OneSidedPicture : public WindowFixture, public ::testing::WithParamInterface<View> {};

TEST_P(OneSidedPicture, SkippingFacesTurnedAwayChangesNothingSeen) {
    const View& view = GetParam();
    SetUpGame();
    OpenWindow();
    engine.LoadSceneNow(view.map);
    ASSERT_EQ(engine.sceneName(), view.map);
    engine::GameObject* spot = engine.FindPath(std::string("Map/Anchors/") + view.anchor);
    ASSERT_NE(spot, nullptr) << view.anchor;
    engine.CreateObject("Free Drive")->AddComponent<content::FreeDrive>()->at = spot;
    Frames(30);  // the car settles on its wheels
    engine.FindObjectOfType<engine::CameraFollow>()->Snap();
    engine.SetTimeScale(0);
    const engine::TextureImage oneSided = Frames(2);

    int meshes = 0;
    for (engine::StaticMesh* mesh : engine.FindObjectsOfType<engine::StaticMesh>()) {
        if (!mesh->geometry || !mesh->geometry->oneSided) continue;
        auto both = std::make_shared<engine::MeshGeometry>(*mesh->geometry);
        both->oneSided = false;
        mesh->geometry = both;
        ++meshes;
    }
    ASSERT_GT(meshes, 0) << "no one-sided meshes on " << view.map;
    const engine::TextureImage bothSides = Frames(2);
    const Difference d = Compare(oneSided, bothSides, 24);
    // A few pixels along edges may round differently.
    const int limit = oneSided.width * oneSided.height / 10000;
    EXPECT_LT(d.count, limit) << view.map << " at " << view.anchor << ": faces seen from behind around " << d.centreX
                              << ", " << d.centreY;
    if (d.count >= limit) {
        Save(oneSided, std::string("one-sided ") + view.map + " " + view.anchor);
        Save(bothSides, std::string("two-sided ") + view.map + " " + view.anchor);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, OneSidedPicture, ::testing::ValuesIn(kViews), [](const auto& info) {
    std::string name = std::string(info.param.map) + "_" + info.param.anchor;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
}  // namespace render_test
