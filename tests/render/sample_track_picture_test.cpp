// Pictures of a driving scene built in code: the car in view, shadows that follow the switch,
// the screen effects.
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/render/text_mesh.h"
#include "tests/render/picture.h"
#include "tests/render/sample_track.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

// The scene is built anew for each test, so switches thrown in one never reach the next. A test
// takes a picture, changes one thing and takes another, so that what Compare finds can be put down
// to that change.
class SampleTrackPicture : public WindowFixture {
protected:
    SampleTrack track;
    void SetUp() override {
        track = BuildSampleTrack(engine);
        OpenWindow();
    }
    // Turns off the drawing components and leaves the objects alone, so the car keeps its place
    // and its tag, which the camera rig looks for. Plate text and underglow have component types
    // of their own and need their own loops.
    void ShowCar(bool shown) {
        for (auto* r : track.car->GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(shown);
        for (auto* t : track.car->GetComponentsInChildren<engine::TextMesh>(true)) t->SetEnabled(shown);
        for (auto* p : track.car->GetComponentsInChildren<engine::Projector>(true)) p->SetEnabled(shown);
    }
    // The car itself stays drawn in both pictures, so a comparison shows the shadow and not the
    // body.
    void CarCastsShadows(bool cast) {
        for (auto* r : track.car->GetComponentsInChildren<engine::MeshRenderer>(true)) r->castShadows = cast;
    }
};

TEST_F(SampleTrackPicture, TheCarSitsInTheMiddleOfTheView) {
    engine::TextureImage with = Frames(3);
    Save(with, "sample-track");
    EXPECT_GT(LumaSpread(with), 12) << "the picture is blank";
    ShowCar(false);
    engine::TextureImage without = Frames(1);
    Difference car = Compare(without, with, 24);
    // One pixel in a hundred: 1280 * 720 / 100 = 9216.
    EXPECT_GT(car.count, kWidth * kHeight / 100) << "the car is too small to see";
    // The centre may stray 0.08 * 1280 = 102.4 pixels either side of 640. Its height must fall
    // between 252 and 540 of 720.
    EXPECT_NEAR(car.centreX, kWidth / 2.f, kWidth * 0.08f);
    EXPECT_GT(car.centreY, kHeight * 0.35f);
    EXPECT_LT(car.centreY, kHeight * 0.75f);
}

TEST_F(SampleTrackPicture, ShadowsShowWhenSwitchedOnAndNotWhenOff) {
    // Contact shading and the underglow darken or light the ground too; keep them out.
    track.effects->ambientOcclusion = false;
    for (auto* p : track.car->GetComponentsInChildren<engine::Projector>(true)) p->SetEnabled(false);
    struct Case {
        engine::LightShadows shadows;
        bool expectShadow;
    };
    // The pass with shadows off is the control: the same castShadows change must then alter
    // nothing, which ties the difference in the first pass to the sun's shadows.
    for (Case c : {Case{engine::LightShadows::Soft, true}, Case{engine::LightShadows::None, false}}) {
        track.sun->shadows = c.shadows;
        // The pass before left casting off, so it is set again here.
        CarCastsShadows(true);
        engine::TextureImage casting = Frames(2);
        Save(casting, c.expectShadow ? "shadows-on" : "shadows-off");
        CarCastsShadows(false);
        engine::TextureImage notCasting = Frames(1);
        // The picture without the shadow goes first, because Compare counts as darker what is
        // darker in its second picture.
        Difference shadow = Compare(notCasting, casting, 10);
        if (c.expectShadow) {
            EXPECT_GT(shadow.count, 1500) << "no shadow under the car";
            EXPECT_GT(shadow.darker, shadow.count * 9 / 10) << "a shadow darkens";
        } else {
            EXPECT_EQ(shadow.count, 0) << "shadows are off, yet the car casts one";
        }
    }
}

TEST_F(SampleTrackPicture, EffectSwitchesChangeThePicture) {
    track.effects->ambientOcclusion = false;
    track.effects->colorGrading = false;
    engine::TextureImage plain = Frames(2);
    track.effects->ambientOcclusion = true;
    engine::TextureImage shaded = Frames(1);
    Difference ao = Compare(plain, shaded, 6);
    EXPECT_GT(ao.count, 500) << "ambient occlusion changed nothing";
    EXPECT_GT(ao.darker, ao.count * 9 / 10) << "ambient occlusion only darkens";
    // Switched off again so that grading is measured alone against the same plain picture.
    track.effects->ambientOcclusion = false;
    track.effects->colorGrading = true;
    engine::TextureImage graded = Frames(1);
    EXPECT_GT(Compare(plain, graded, 6).count, kWidth * kHeight / 4) << "tonemapping changed too little";
}

}  // namespace
}  // namespace render_test
