// The automatic render scale: smaller while frames run long, back up while there is room,
// slower to retry a step that proved too much; a fixed share never moves. The window follows
// the game's setting unless its own options fix the share.
#include <gtest/gtest.h>

#include "app/desktop/render_scale.h"
#include "tests/render/window_fixture.h"

namespace {

using desktop::RenderScale;

// A frame whose time grows with the pixels drawn: `fullMs` at share 1.
float Play(RenderScale& s, double fullMs, int frames, double fixedMs = 1) {
    for (int i = 0; i < frames; ++i) s.FrameTook(fixedMs + (fullMs - fixedMs) * s.share() * s.share());
    return s.share();
}

TEST(RenderScale, FallsUntilFramesFitAndClimbsBackWhenThereIsRoom) {
    RenderScale s;
    ASSERT_TRUE(s.automatic());
    EXPECT_EQ(s.share(), 1.f);
    // Two cores drawing 1280 x 720: about 30 ms a frame at full size.
    float share = Play(s, 30, 600);
    EXPECT_LT(share, 0.8f);
    EXPECT_GE(share, RenderScale::kMin);
    EXPECT_LE(1 + 29 * share * share, RenderScale::kBudgetMs * 1.1) << "still too slow at " << share;
    // The load goes away: back to full size in steps.
    EXPECT_EQ(Play(s, 6, 3000), 1.f);
}

TEST(RenderScale, AStepThatRunsLongIsTriedLessOften) {
    RenderScale s;
    // Just over budget at full size: it drops, tries the step back up, drops again...
    Play(s, 18, 200);
    int changes = 0;
    float last = s.share();
    for (int i = 0; i < 6000; ++i) {
        s.FrameTook(1 + 17 * s.share() * s.share());
        if (s.share() != last) ++changes, last = s.share();
    }
    // ...but with growing patience, not every couple of seconds.
    EXPECT_LT(changes, 16);
    EXPECT_LT(s.share(), 1.f);
}

TEST(RenderScale, AFixedShareStaysAndIsKeptInRange) {
    RenderScale s;
    s.Fix(0.5f);
    EXPECT_FALSE(s.automatic());
    EXPECT_EQ(Play(s, 40, 300), 0.5f);
    s.Fix(0.1f);
    EXPECT_EQ(s.share(), RenderScale::kMin);
    s.Fix(0);
    EXPECT_TRUE(s.automatic());
}

using GameSetting = render_test::WindowFixture;

TEST_F(GameSetting, TheWindowDrawsAtTheGamesChoiceAsItChanges) {
    OpenWindow(std::nullopt);
    Frames(2);
    EXPECT_TRUE(window->renderScale().automatic());
    engine.SetRenderScale(0.55f);
    Frames(1);
    EXPECT_FALSE(window->renderScale().automatic());
    EXPECT_FLOAT_EQ(window->times().renderScale, 0.55f);
    engine.SetRenderScale(0);
    Frames(1);
    EXPECT_TRUE(window->renderScale().automatic());
}

TEST_F(GameSetting, AShareGivenToTheWindowOverridesTheGame) {
    OpenWindow(0.7f);
    engine.SetRenderScale(0);
    Frames(2);
    EXPECT_FALSE(window->renderScale().automatic());
    EXPECT_FLOAT_EQ(window->times().renderScale, 0.7f);
}

}  // namespace
