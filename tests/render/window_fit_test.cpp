// A window asked larger than the display is made as large as fits, of the same shape.
#include <gtest/gtest.h>

#include "app/desktop/window.h"

namespace render_test {
namespace {

TEST(WindowFit, ASizeLargerThanTheDisplayShrinksToFitKeepingItsShape) {
    struct Case {
        int width, height, roomWidth, roomHeight, wantWidth, wantHeight;
    };
    for (Case c : {Case{1920, 1080, 1280, 690, 1226, 690}, Case{1920, 1080, 1000, 1000, 1000, 562},
                   Case{1280, 720, 1920, 1050, 1280, 720}, Case{1280, 720, 1280, 720, 1280, 720}}) {
        int w = c.width, h = c.height;
        desktop::FitToRoom(w, h, c.roomWidth, c.roomHeight);
        EXPECT_EQ(w, c.wantWidth) << c.width << "x" << c.height << " in " << c.roomWidth << "x" << c.roomHeight;
        EXPECT_EQ(h, c.wantHeight) << c.width << "x" << c.height << " in " << c.roomWidth << "x" << c.roomHeight;
    }
}

}  // namespace
}  // namespace render_test
