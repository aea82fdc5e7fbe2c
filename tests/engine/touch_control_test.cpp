// The on-screen controls: what a finger on a button, a steering slider or a steering wheel
// puts on its axis, and which button a shortcut presses.
#include "engine/input/touch_control.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/button_shortcut.h"
#include "engine/ui/button.h"
#include "tests/support/probe.h"

namespace {

const engine::Rect kBox{100, 100, 200, 200};  // middle at (200, 200)

engine::TouchControl Control(engine::TouchKind kind) {
    engine::TouchControl c;
    c.kind = kind;
    c.maxAngle = 90;
    return c;
}

TEST(TouchControl, AButtonPushesWhileTheFingerIsOnIt) {
    auto c = Control(engine::TouchKind::Hold);
    c.value = -1;
    c.Press(kBox, 150, 150);
    EXPECT_EQ(c.Output(), -1);
    c.Drag(kBox, 400, 150);  // slid off
    EXPECT_EQ(c.Output(), 0);
    c.Drag(kBox, 120, 120);
    EXPECT_EQ(c.Output(), -1);
    c.Release();
    EXPECT_EQ(c.Output(), 0);
}

TEST(TouchControl, ASliderSteersByTheFingersPlaceAcrossIt) {
    auto c = Control(engine::TouchKind::Slider);
    struct Case {
        float x, steer;
    } cases[] = {{100, -1}, {150, -0.5f}, {200, 0}, {275, 0.75f}, {300, 1}, {900, 1}, {-50, -1}};
    c.Press(kBox, 200, 200);
    for (const Case& k : cases) {
        c.Drag(kBox, k.x, 500);  // height does not matter, and a finger off the slider still steers
        EXPECT_FLOAT_EQ(c.Output(), k.steer) << k.x;
    }
}

TEST(TouchControl, AWheelTurnsWithTheFingerRoundItsMiddleUpToFullLock) {
    auto c = Control(engine::TouchKind::Wheel);
    c.Press(kBox, 200, 100);  // top of the wheel
    EXPECT_FLOAT_EQ(c.Output(), 0) << "taking hold does not turn it";
    c.Drag(kBox, 300, 200);  // a quarter turn clockwise
    EXPECT_NEAR(c.Output(), 1, 1e-5);
    c.Drag(kBox, 200, 300);  // further: held at full lock
    EXPECT_NEAR(c.Output(), 1, 1e-5);
    c.Drag(kBox, 300, 200);  // back a quarter from where it stopped
    EXPECT_NEAR(c.Output(), 0, 1e-5);
    c.Drag(kBox, 200 - 70.71f, 200 - 70.71f);  // round the top to the upper left: -135 degrees
    EXPECT_NEAR(c.Output(), -1, 1e-4);
}

TEST(TouchControl, LetGoTheWheelComesBackToTheMiddleInRealTime) {
    engine::Engine e;
    auto* c = e.CreateObject("Wheel")->AddComponent<engine::TouchControl>();
    c->kind = engine::TouchKind::Wheel;
    c->maxAngle = 90;
    c->returnSpeed = 2;
    c->Press(kBox, 200, 100);
    c->Drag(kBox, 300, 200);
    c->Release();
    e.SetTimeScale(0.2f);
    e.Frame(0.25f);
    EXPECT_NEAR(c->Output(), 0.5f, 1e-4);
    e.Frame(0.5f);
    EXPECT_EQ(c->Output(), 0);
}

TEST(ButtonShortcut, TheTopMostShownButtonTakesThePress) {
    engine::Engine e;
    testing_support::RegisterTestComponents(e);
    auto make = [&](const char* name) {
        auto* o = e.CreateObject(name);
        auto* probe = o->AddComponent<testing_support::Probe>();
        o->AddComponent<engine::Button>()->onClick.bindings.push_back({o, name, "Bump", false, {}});
        o->AddComponent<engine::ButtonShortcut>()->button = "Pause";
        return probe;
    };
    auto* pause = make("PauseButton");
    auto* resume = make("Resume");  // later: drawn over the pause button
    EXPECT_TRUE(engine::ButtonShortcut::Press(e, "Pause"));
    EXPECT_EQ(resume->count, 1);
    EXPECT_EQ(pause->count, 0);
    resume->gameObject()->SetActive(false);
    EXPECT_TRUE(engine::ButtonShortcut::Press(e, "Pause"));
    EXPECT_EQ(pause->count, 1);
    EXPECT_FALSE(engine::ButtonShortcut::Press(e, "Horn"));
}

}  // namespace
