// The built-in rewarded video in the window: it covers the whole picture, shows its close
// button only after five seconds, and while it plays a press reaches nothing underneath.
#include "app/desktop/ad_video_painter.h"
#include "engine/ads/ad_system.h"
#include "engine/ui/button.h"
#include "game/core/progress_store.h"
#include "tests/render/picture.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

class AdVideoPicture : public WindowFixture {
protected:
    void SetUp() override {
        SetUpGame();
        OpenWindow();
        engine.LoadSceneNow(app::kMenuScene);
        Frames(2);
    }
    engine::LocalVideoService& Video() { return *engine::AdSystem::Of(engine).local(); }
    int Money() { return game::ProgressStore::Of(engine).ReadInt("Money"); }
    // A press and release at a canvas point, as the window hands them on.
    void Press(float cx, float cy) {
        window->pointer().Down(engine, desktop::CanvasPointer::kMouse, cx, cy);
        window->pointer().Up(engine, desktop::CanvasPointer::kMouse, cx, cy);
        Frames(1);
    }
    // Runs the game without drawing, where only the end of a stretch is looked at.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) window->Step(1.f / 60);
    }
    void PressCenterOf(const engine::Rect& r) { Press(r.x + r.width / 2, r.y + r.height / 2); }
};

TEST_F(AdVideoPicture, TheVideoCoversTheMenuAndClosesOnlyAfterFiveSeconds) {
    engine::TextureImage menu = window->Capture();
    engine.FindPath("Canvas/MainPanel/VideoMoney")->GetComponent<engine::Button>()->Click();
    Steps(2 * 60 + 5);
    ASSERT_NE(Video().playing(), nullptr);
    engine::TextureImage early = Frames(60);
    EXPECT_GT(Compare(menu, early, 40).count, kWidth * kHeight / 3) << "the clip fills the picture";

    engine::Rect play = engine.FindPath("Canvas/MainPanel/Play")->GetComponent<engine::RectTransform>()->CanvasRect();
    PressCenterOf(play);
    EXPECT_FALSE(engine.FindPath("Canvas/LevelChange")->activeSelf()) << "the menu under the video took a press";
    PressCenterOf(desktop::AdVideoPainter::CloseButton());
    ASSERT_NE(Video().playing(), nullptr) << "closed before five seconds";

    Steps(4 * 60);
    engine::TextureImage closable = Frames(1);
    Save(closable, "rewarded-video");
    engine::Rect close = Pixels(desktop::AdVideoPainter::CloseButton());
    EXPECT_GT(Compare(early, closable, 60, &close).count, 200) << "no close button appeared";
    PressCenterOf(desktop::AdVideoPainter::CloseButton());
    EXPECT_EQ(Video().playing(), nullptr);
    Frames(60);
    EXPECT_EQ(Money(), 5000) << "a closed video pays nothing";
    EXPECT_LT(Compare(menu, Frames(1), 40).count, kWidth * kHeight / 50) << "the menu is back";
}

}  // namespace
}  // namespace render_test
