// Canvas texts as the player reads them.
#include "engine/ui/text.h"
#include "tests/render/picture.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

class CanvasPicture : public WindowFixture {
protected:
    engine::Text* text = nullptr;
    void SetUp() override {
        engine::GameObject* o = engine.CreateObject("Message");
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->x = 360;
        rt->y = 440;
        rt->width = 1200;
        rt->height = 200;
        text = o->AddComponent<engine::Text>();
        text->fontSize = 90;
        OpenWindow();
    }
    engine::TextureImage Showing(const std::string& s) {
        text->text = s;
        return Frames(1);
    }
};

TEST_F(CanvasPicture, PersianMessagesDrawTheirOwnLetters) {
    // "hello friend" in presentation forms, in display order (the second word comes first);
    // a letter the font lacks would draw as the fallback mark instead.
    const std::string persian = "\xef\xba\x96\xef\xba\xb3\xef\xbb\xad\xef\xba\xa9\x20\xef\xbb\xa1\xef\xbb\xbc\xef\xba\xb3";
    engine::TextureImage shown = Showing(persian);
    Save(shown, "persian-text");
    engine::TextureImage fallback = Showing("???? ???");
    engine::TextureImage empty = Showing("");
    EXPECT_GT(Compare(empty, shown, 40).count, 500) << "the message draws nothing";
    EXPECT_GT(Compare(fallback, shown, 40).count, 500) << "the letters drew as fallback marks";
}

TEST_F(CanvasPicture, AlignmentPutsTheTextAtItsSideOfTheBox) {
    struct Case {
        int alignment;
        float lo, hi;  // where the letters' middle may lie, as a share of the picture's width
    };
    engine::TextureImage empty = Showing("");
    for (Case c : {Case{engine::Text::kLeft, 0.18f, 0.4f}, Case{engine::Text::kCenter, 0.45f, 0.55f},
                   Case{engine::Text::kRight, 0.6f, 0.82f}}) {
        text->alignment = c.alignment;
        Difference d = Compare(empty, Showing("Garage"), 40);
        EXPECT_GT(d.centreX, kWidth * c.lo) << c.alignment;
        EXPECT_LT(d.centreX, kWidth * c.hi) << c.alignment;
    }
}

}  // namespace
}  // namespace render_test
