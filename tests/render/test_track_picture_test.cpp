// Pictures of the shipped "Test Track": the player's car in the middle of the view, its
// shadow there with shadows on and gone with them off.
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/render/post_effects.h"
#include "engine/render/text_mesh.h"
#include "tests/render/picture.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

// Runs the shipped track for a moment, then stops time and keeps the car and the sun for the
// tests. A skip or a failed assertion in SetUp keeps the test body from running, so the tests use
// both pointers without checking them.
class TestTrackPicture : public WindowFixture {
protected:
    engine::GameObject* car = nullptr;
    engine::Light* sun = nullptr;

    void SetUp() override {
        SetUpGame();
        // Asked after SetUpGame, which gives the engine its scenes, and before a window is opened
        // for nothing.
        if (!engine.HasScene("Test Track")) GTEST_SKIP() << "no \"Test Track\" scene in this build";
        OpenWindow();
        engine.LoadSceneNow("Test Track");
        // 45 frames of 1/60 s are 0.75 s of game time. They must run before time is stopped, or
        // the car would be caught unsettled.
        Frames(45);  // the car settles on its wheels and the camera comes round behind it
        // From here on nothing moves, so two pictures differ only by what a test changes.
        engine.SetTimeScale(0);
        car = engine.FindWithTag("Player");
        ASSERT_NE(car, nullptr) << "the track has no car tagged Player";
        engine::GameObject* light = engine.Find("Directional Light");
        ASSERT_NE(light, nullptr);
        sun = light->GetComponent<engine::Light>();
        ASSERT_NE(sun, nullptr);
    }
    std::vector<engine::MeshRenderer*> CarShapes() {
        return car->GetComponentsInChildren<engine::MeshRenderer>(true);
    }
};

TEST_F(TestTrackPicture, TheCarSitsInTheMiddleOfTheView) {
    engine::TextureImage with = Frames(1);
    Save(with, "test-track");
    EXPECT_GT(LumaSpread(with), 12) << "the picture is blank";
    // Shapes, plate text and projectors are all hidden, since whatever stayed in both pictures
    // would be missing from the count and pull the centre aside.
    for (auto* r : CarShapes()) r->SetEnabled(false);
    for (auto* t : car->GetComponentsInChildren<engine::TextMesh>(true)) t->SetEnabled(false);
    for (auto* p : car->GetComponentsInChildren<engine::Projector>(true)) p->SetEnabled(false);
    Difference d = Compare(Frames(1), with, 24);
    EXPECT_GT(d.count, kWidth * kHeight / 100) << "the car is too small to see";
    // Within 128 pixels of the middle column, 640. The height must lie between 216 and 576 of 720.
    EXPECT_NEAR(d.centreX, kWidth / 2.f, kWidth * 0.1f);
    EXPECT_GT(d.centreY, kHeight * 0.3f);
    EXPECT_LT(d.centreY, kHeight * 0.8f);
}

TEST_F(TestTrackPicture, TheCarsShadowFollowsTheShadowSwitch) {
    // Contact shading and projectors also change how the ground looks, so both are put out to
    // leave the sun's shadow alone. A track without screen effects is accepted.
    if (auto* effects = engine.FindObjectOfType<engine::PostEffects>()) effects->ambientOcclusion = false;
    for (auto* p : car->GetComponentsInChildren<engine::Projector>(true)) p->SetEnabled(false);
    for (engine::LightShadows shadows : {engine::LightShadows::Soft, engine::LightShadows::None}) {
        sun->shadows = shadows;
        // Set on every pass, because the pass before ended with casting off.
        for (auto* r : CarShapes()) r->castShadows = true;
        engine::TextureImage casting = Frames(1);
        Save(casting, shadows == engine::LightShadows::None ? "test-track-shadows-off" : "test-track-shadows-on");
        for (auto* r : CarShapes()) r->castShadows = false;
        Difference shadow = Compare(Frames(1), casting, 10);
        if (shadows == engine::LightShadows::None) {
            EXPECT_EQ(shadow.count, 0) << "shadows are off, yet the car casts one";
        } else {
            EXPECT_GT(shadow.count, 1000) << "no shadow of the car";
            // Of 2000 changed pixels, more than 1800 must be darker. The rest allows for a few
            // that change the other way.
            EXPECT_GT(shadow.darker, shadow.count * 9 / 10) << "a shadow darkens";
        }
    }
}

}  // namespace
}  // namespace render_test
