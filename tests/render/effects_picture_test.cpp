// Pictures of the driving effects on the shipped "Test Track": smoke and skid marks behind a
// sliding car, none on a straight run.
#include "engine/input/input.h"
#include "engine/render/ground_marks.h"
#include "engine/render/projector.h"
#include "engine/render/smoke.h"
#include "tests/render/picture.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

class EffectsPicture : public WindowFixture {
protected:
    void SetUp() override {
        SetUpGame();
        if (!engine.HasScene("Test Track")) GTEST_SKIP() << "no \"Test Track\" scene in this build";
        OpenWindow();
        engine.LoadSceneNow("Test Track");
        Frames(30);
    }
    void Hold(float steer, float throttle, float handbrake) {
        engine::Input& in = engine.input();
        in.SetAxis(engine::axis::kHorizontal, steer);
        in.SetAxis(engine::axis::kThrottle, throttle);
        in.SetAxis(engine::axis::kHandbrake, handbrake);
    }
    // The picture now, and how much of it the effects make: the same frame drawn without them.
    Difference EffectsIn(engine::TextureImage& with) {
        engine.SetTimeScale(0);
        with = Frames(1);
        auto* smoke = engine.FindObjectOfType<engine::Smoke>();
        auto* marks = engine.FindObjectOfType<engine::GroundMarks>();
        if (smoke) smoke->SetEnabled(false);
        if (marks) marks->SetEnabled(false);
        Difference d = Compare(Frames(1), with, 12);
        if (smoke) smoke->SetEnabled(true);
        if (marks) marks->SetEnabled(true);
        engine.SetTimeScale(1);
        return d;
    }
};

TEST_F(EffectsPicture, ADriftLeavesSmokeAndMarksAndTheStraightNone) {
    Hold(0, 0.45f, 0);
    Frames(150);
    engine::TextureImage straight;
    EXPECT_EQ(EffectsIn(straight).count, 0) << "smoke or marks on a straight run";
    // Turn in on the handbrake, then catch the slide on the throttle.
    Hold(-1, 0.3f, 1);
    Frames(20);
    Hold(0.6f, 0.9f, 0);
    Frames(40);
    engine::TextureImage drift;
    Difference d = EffectsIn(drift);
    Save(drift, "drift-smoke");
    EXPECT_GT(d.count, kWidth * kHeight / 200) << "the drift shows too little smoke or marks";
}

TEST_F(EffectsPicture, TheUnderglowLightsTheGroundUnderTheCarInItsColour) {
    engine.SetTimeScale(0);
    engine::GameObject* shadow = engine.FindWithTag("Shadow");
    ASSERT_NE(shadow, nullptr);
    auto* projector = shadow->GetComponent<engine::Projector>();
    ASSERT_TRUE(projector && projector->material);
    projector->material->color = {0, 0, 0, 1};
    engine::TextureImage off = Frames(1);
    projector->material->color = {0.1f, 1, 0.9f, 1};
    engine::TextureImage on = Frames(1);
    Save(on, "underglow");
    Difference glow = Compare(off, on, 10);
    EXPECT_GT(glow.count, 2000) << "no light under the car";
    EXPECT_LT(glow.darker, glow.count / 10) << "an underglow only brightens";
}

}  // namespace
}  // namespace render_test
