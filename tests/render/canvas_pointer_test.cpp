// Presses on the canvas reach the widgets' own operations; what lies on top takes them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/canvas_pointer.h"
#include "app/desktop/input_mapper.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/text.h"

namespace render_test {
namespace {

using desktop::CanvasPointer;

// Sends presses, drags, typing and the back key through a CanvasPointer to widgets built in code,
// then checks which widget acted and what value it holds. Two small components give buttons
// something to call: one counts clicks, the other hides its panel. Presses are given in canvas
// coordinates, while a child widget's rectangle is relative to its parent. Touch controls need one
// more step, since InputMapper::Apply has to run before a held control shows up in the input axes.
struct ClickCounter : engine::Component {
    int clicks = 0;
    void Count() { ++clicks; }
    static void Describe(engine::Schema<ClickCounter>& s) { s.Handler("Count", &ClickCounter::Count); }
};

// Hides the object it sits on, so it has to be added to the panel itself and not to the button
// that closes it.
struct PanelHider : engine::Component {
    void Hide() { gameObject()->SetActive(false); }
    // An event binding finds the method by this string, so it must match the `handler` text the
    // tests write.
    static void Describe(engine::Schema<PanelHider>& s) { s.Handler("Hide", &PanelHider::Hide); }
};

class CanvasPointerTest : public ::testing::Test {
protected:
    CanvasPointerTest() {
        // Both types are registered before a test body can add them or bind to their handlers by
        // name.
        e.types().Add<ClickCounter>("ClickCounter");
        e.types().Add<PanelHider>("PanelHider");
    }
    engine::Engine e;
    CanvasPointer pointer;

    // Without a parent the widget is top-level. Of two that overlap, the one created later lies on
    // top, which the tests use to cover a button.
    engine::GameObject* Widget(const char* name, engine::Rect r, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = e.CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->x = r.x;
        rt->y = r.y;
        rt->width = r.width;
        rt->height = r.height;
        return o;
    }
    // A button whose clicks a ClickCounter counts.
    engine::Button* CountedButton(engine::Rect r, ClickCounter*& counter) {
        engine::GameObject* o = Widget("Go", r);
        o->AddComponent<engine::Image>();
        counter = o->AddComponent<ClickCounter>();
        auto* b = o->AddComponent<engine::Button>();
        // The binding holds only an object and a handler name; the click finds the ClickCounter on
        // that object through them.
        engine::EventBinding bind;
        bind.target = o;
        bind.handler = "Count";
        b->onClick.bindings.push_back(bind);
        return b;
    }
    // Press and release come at the same point with the same id and no frame between them, so what
    // a tap does must happen inside these two calls.
    void Tap(float x, float y, int id = CanvasPointer::kMouse) {
        pointer.Down(e, id, x, y);
        pointer.Up(e, id, x, y);
    }
};

TEST_F(CanvasPointerTest, TheTopMostWidgetTakesThePressAndLabelsLetItThrough) {
    engine::GameObject* button = Widget("Play", {100, 100, 200, 80});
    auto* b = button->AddComponent<engine::Button>();
    button->AddComponent<engine::Image>();
    // At 0, 0 inside its parent and of the same size, the label covers the button exactly, so the
    // press at 150, 140 meets the label first.
    engine::GameObject* label = Widget("Label", {0, 0, 200, 80}, button);
    label->AddComponent<engine::Text>()->text = "Play";
    EXPECT_EQ(CanvasPointer::Target(e, 150, 140), b) << "a press on the label goes to its button";
    EXPECT_EQ(CanvasPointer::Target(e, 50, 50), nullptr);

    engine::GameObject* panel = Widget("Panel", {0, 0, 1920, 1080});
    // The image alone makes the panel stop presses: it has no button to offer, yet the one beneath
    // is not reached.
    panel->AddComponent<engine::Image>();
    EXPECT_EQ(CanvasPointer::Target(e, 150, 140), nullptr) << "a panel on top hides the button";
    panel->SetActive(false);
    EXPECT_EQ(CanvasPointer::Target(e, 150, 140), b);
    button->SetActive(false);
    EXPECT_EQ(CanvasPointer::Target(e, 150, 140), nullptr) << "hidden widgets take no presses";
}

TEST_F(CanvasPointerTest, AClickIsAPressAndReleaseOnTheSameButton) {
    ClickCounter* counter = nullptr;
    engine::Button* b = CountedButton({100, 100, 200, 80}, counter);
    struct Case {
        float upX, upY;
        bool interactable;
        int clicks;
    };
    // The button spans 100 to 300 across and 100 to 180 down. The first case releases on it, the
    // second releases outside, and the third releases on it while it is not interactable.
    for (Case c : {Case{150, 140, true, 1}, Case{500, 500, true, 0}, Case{150, 140, false, 0}}) {
        b->interactable = c.interactable;
        counter->clicks = 0;
        pointer.Down(e, CanvasPointer::kMouse, 150, 140);
        EXPECT_EQ(counter->clicks, 0) << "a press alone clicks nothing";
        pointer.Up(e, CanvasPointer::kMouse, c.upX, c.upY);
        EXPECT_EQ(counter->clicks, c.clicks) << c.upX << "," << c.upY << " interactable " << c.interactable;
        // The pressed mark must go in every case, even when the release clicked nothing.
        EXPECT_FALSE(pointer.IsPressed(b));
    }
}

TEST_F(CanvasPointerTest, SlidersFollowTheDragWithinTheirRange) {
    auto* s = Widget("Volume", {100, 0, 400, 40})->AddComponent<engine::Slider>();
    s->minValue = 10;
    s->maxValue = 20;
    // The slider runs from x 100 to 500, so 200 is a quarter of the way: 10 + 0.25 * 10 = 12.5.
    pointer.Down(e, CanvasPointer::kMouse, 200, 20);
    EXPECT_FLOAT_EQ(s->value, 12.5f);
    // The point lies past the right end at 500. The drag keeps hold of the slider, and the value
    // stops at its maximum.
    pointer.Move(e, CanvasPointer::kMouse, 900, 20);
    EXPECT_FLOAT_EQ(s->value, 20);
    pointer.Up(e, CanvasPointer::kMouse, 900, 20);
    pointer.Move(e, CanvasPointer::kMouse, 100, 20);
    EXPECT_FLOAT_EQ(s->value, 20) << "moving without a press changes nothing";
}

TEST_F(CanvasPointerTest, TogglesFlipOnRelease) {
    auto* t = Widget("Shadow", {0, 0, 80, 80})->AddComponent<engine::Toggle>();
    Tap(40, 40);
    EXPECT_TRUE(t->isOn);
    pointer.Down(e, CanvasPointer::kMouse, 40, 40);
    EXPECT_TRUE(t->isOn) << "nothing changes until the finger lifts";
    pointer.Up(e, CanvasPointer::kMouse, 40, 40);
    EXPECT_FALSE(t->isOn);
}

TEST_F(CanvasPointerTest, ChoiceListsOpenAndTakeTheEntryPressed) {
    auto* d = Widget("Resolution", {100, 100, 300, 50})->AddComponent<engine::Dropdown>();
    d->options = {"Screen size", "1270 x 720", "1000 x 600"};
    Tap(200, 120);
    ASSERT_EQ(pointer.openList(), d);
    // Entries count from 0, so Entry(2) is "1000 x 600", and pressing it sets `value` to 2.
    engine::Rect third = pointer.OpenListLayout().Entry(2);
    EXPECT_GT(third.y, 100) << "room below: it opens downward";
    Tap(third.x + 10, third.y + 10);
    EXPECT_EQ(d->value, 2);
    EXPECT_EQ(pointer.openList(), nullptr);
    Tap(200, 120);
    Tap(1500, 900);
    EXPECT_EQ(pointer.openList(), nullptr) << "a press elsewhere closes the list";
    EXPECT_EQ(d->value, 2);
}

TEST_F(CanvasPointerTest, AListNearTheBottomOpensUpwardAndOneTooLongForTheScreenScrolls) {
    // The box ends at 1030 on a canvas 1080 high, which leaves too little room below for three
    // entries.
    auto* d = Widget("Controls", {40, 950, 360, 80})->AddComponent<engine::Dropdown>();
    d->options = {"Arrows", "Steering wheel", "Tilt"};
    Tap(100, 990);
    CanvasPointer::ListLayout up = pointer.OpenListLayout();
    EXPECT_TRUE(up.upward);
    EXPECT_EQ(up.shown, 3);
    for (int i = 0; i < 3; ++i) {
        engine::Rect r = up.Entry(i);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.height, 950) << "entry " << i << " sits above the box";
    }
    engine::Rect last = up.Entry(2);
    Tap(last.x + 10, last.y + 10);
    EXPECT_EQ(d->value, 2) << "every entry can be reached";

    // The box sits near the middle, so twelve entries fit neither above nor below it and only some
    // are shown at a time.
    auto* tall = Widget("Long", {600, 500, 300, 100})->AddComponent<engine::Dropdown>();
    for (int i = 0; i < 12; ++i) tall->options.push_back("Entry " + std::to_string(i));
    Tap(700, 550);
    CanvasPointer::ListLayout l = pointer.OpenListLayout();
    EXPECT_LT(l.shown, 12);
    EXPECT_EQ(l.first, 0);
    for (int i = l.first; i < l.first + l.shown; ++i) {
        engine::Rect r = l.Entry(i);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.height, engine::RectTransform::kCanvasHeight);
    }
    // The step is far larger than the list, so this also checks that scrolling stops with the last
    // entry in view.
    pointer.Scroll(-100);  // all the way down
    // `l` was copied before the scroll and still holds the old first entry, so the layout has to
    // be read again.
    l = pointer.OpenListLayout();
    EXPECT_EQ(l.first + l.shown, 12);
    engine::Rect end = l.Entry(11);
    Tap(end.x + 10, end.y + 10);
    EXPECT_EQ(tall->value, 11);
}

TEST_F(CanvasPointerTest, AShownPanelTakesEveryPressAndTheBackKeyClosesTheTopOne) {
    ClickCounter* beneath = nullptr;
    // The button lies from 850 down and the panel ends at 820, so they do not overlap. Only the
    // ModalPanel can keep the press at 960, 890 from the button.
    CountedButton({760, 850, 400, 90}, beneath);  // where the menu's Exit is
    engine::GameObject* panel = Widget("Levels", {160, 120, 1600, 700});
    panel->AddComponent<engine::Image>();
    auto* modal = panel->AddComponent<engine::ModalPanel>();
    // Relative to the panel at 160, 120 this spans 760 to 1160 across and 720 to 810 down, which
    // is where the tap at 800, 750 lands.
    engine::GameObject* back = Widget("Back", {600, 600, 400, 90}, panel);
    back->AddComponent<engine::Image>();
    auto* backButton = back->AddComponent<engine::Button>();
    engine::EventBinding hide;
    hide.target = panel;
    hide.handler = "Hide";
    panel->AddComponent<PanelHider>();
    backButton->onClick.bindings.push_back(hide);
    // The back key closes the panel by way of this button, so whatever its onClick does happens
    // then too.
    modal->closeButton = backButton;

    Tap(960, 890);
    EXPECT_EQ(beneath->clicks, 0) << "the dimmed menu beneath takes no press";
    Tap(800, 750);  // the panel's Back
    EXPECT_FALSE(panel->activeSelf());
    Tap(960, 890);
    EXPECT_EQ(beneath->clicks, 1) << "with the panel gone the menu works again";

    panel->SetActive(true);
    auto* d = Widget("List", {200, 200, 300, 50}, panel)->AddComponent<engine::Dropdown>();
    d->options = {"a", "b"};
    Tap(460, 340);
    ASSERT_EQ(pointer.openList(), d);
    // Each call closes one layer, the topmost first, and returns true if it closed something. The
    // third finds neither list nor panel and returns false.
    EXPECT_TRUE(pointer.Back(e));
    EXPECT_EQ(pointer.openList(), nullptr) << "back closes the open list first";
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(pointer.Back(e));
    EXPECT_FALSE(panel->activeSelf()) << "then the panel, through its own close button";
    EXPECT_FALSE(pointer.Back(e)) << "nothing left to close";
}

TEST_F(CanvasPointerTest, APadlockRefusesThePressesOfTheTileItCoversAndShakesIt) {
    ClickCounter* counter = nullptr;
    engine::Button* tile = CountedButton({440, 150, 300, 200}, counter);
    // The padlock is a child that covers the whole tile, so it gets the press first. The shake
    // moves the parent tile, which is why the tile's x is watched.
    engine::GameObject* lock = Widget("Lock", {0, 0, 300, 200}, tile->gameObject());
    lock->AddComponent<engine::Image>();
    auto* padlock = lock->AddComponent<engine::Padlock>();
    e.Frame(1.f / 60);
    Tap(590, 250);
    EXPECT_EQ(counter->clicks, 0);
    EXPECT_TRUE(padlock->shaking());
    auto* rt = tile->GetComponent<engine::RectTransform>();
    float farthest = 0;
    // One second of frames is long enough for the shake to end. The final check asks for exactly
    // 440, so the tile may not drift a little with each refused press.
    for (int i = 0; i < 60; ++i) {
        e.Frame(1.f / 60);
        farthest = std::max(farthest, std::fabs(rt->x - 440));
    }
    EXPECT_GT(farthest, 3) << "the tile shook";
    EXPECT_FALSE(padlock->shaking());
    EXPECT_EQ(rt->x, 440) << "and came back to its place";
    lock->SetActive(false);
    Tap(590, 250);
    EXPECT_EQ(counter->clicks, 1) << "unlocked, the tile takes its press";
}

TEST_F(CanvasPointerTest, TypingGoesToThePressedFieldWholeCharactersAtATime) {
    auto* field = Widget("Plate", {0, 0, 400, 60})->AddComponent<engine::InputField>();
    field->characterLimit = 4;
    pointer.Text("x");
    EXPECT_EQ(field->text, "") << "no field was pressed";
    Tap(10, 10);
    pointer.Text("ab");
    pointer.Text("\xef\xba\x8e");  // a Persian letter, three bytes
    pointer.Text("cd");
    // Four characters are kept in six bytes, and the "d" is dropped. The literal is split because
    // "c" is a hex digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(field->text, "ab\xef\xba\x8e" "c") << "the limit counts characters";
    // The first removes "c" and the second the whole three-byte letter; removing single bytes
    // would leave a broken character behind.
    pointer.Backspace();
    pointer.Backspace();
    EXPECT_EQ(field->text, "ab");
    pointer.Enter();
    EXPECT_EQ(pointer.focused(), nullptr);
    pointer.Text("z");
    EXPECT_EQ(field->text, "ab");
}

TEST_F(CanvasPointerTest, TheColourPickerKeepsItsHueWhileGrey) {
    auto* picker = Widget("Paint", {0, 0, 500, 400})->AddComponent<engine::ColorPicker>();
    // Built from the picker's own rectangle, so the strip and square pressed here lie where the
    // pointer looks for them.
    desktop::ColorWheel wheel({0, 0, 500, 400});
    float hueY = wheel.strip.y + wheel.strip.height / 3;  // green
    Tap(wheel.strip.x + 2, hueY);
    // White has no hue of its own, so the next press can only give green if the picker remembers
    // the hue chosen on the strip.
    Tap(wheel.square.x, wheel.square.y);  // no saturation: white
    EXPECT_EQ(picker->color, (engine::Color{1, 1, 1, 1}));
    // One unit in from the right and top edges keeps the press inside the square while the colour
    // is almost fully saturated and bright.
    Tap(wheel.square.x + wheel.square.width - 1, wheel.square.y + 1);
    EXPECT_GT(picker->color.g, 0.9f);
    EXPECT_LT(picker->color.r, 0.1f) << "the green hue survived the grey";
}

TEST_F(CanvasPointerTest, FingersOnTouchControlsSteerAndLettingGoStops) {
    auto* left = Widget("Left", {0, 800, 200, 200})->AddComponent<engine::TouchControl>();
    left->value = -1;
    auto* gas = Widget("Gas", {1700, 800, 200, 200})->AddComponent<engine::TouchControl>();
    gas->axis = engine::axis::kThrottle;
    desktop::InputMapper mapper;
    e.input().SetAxis(engine::axis::kBrake, 0.7f);
    mapper.Apply(e, true);
    EXPECT_EQ(e.input().GetAxis(engine::axis::kBrake), 0.7f) << "controls at rest overwrite nothing";
    // Two fingers with their own ids are followed separately: sliding the first off stops the
    // steering while the second still holds the gas.
    pointer.Down(e, 1, 100, 900);
    pointer.Down(e, 2, 1800, 900);
    mapper.Apply(e, true);
    EXPECT_EQ(e.input().GetAxis(engine::axis::kHorizontal), -1);
    EXPECT_EQ(e.input().GetAxis(engine::axis::kThrottle), 1);
    // This kind of control lets go once its finger leaves the box, even with the finger still
    // down. The steering slider in the next test keeps following instead.
    pointer.Move(e, 1, 600, 900);  // slid off the control
    mapper.Apply(e, true);
    EXPECT_EQ(e.input().GetAxis(engine::axis::kHorizontal), 0);
    pointer.Up(e, 2, 1800, 900);
    mapper.Apply(e, true);
    EXPECT_EQ(e.input().GetAxis(engine::axis::kThrottle), 0);

    // Untouched controls leave what a scenario set alone.
    e.input().SetAxis(engine::axis::kHorizontal, 0.5f);
    // Letting go wrote a 0 to the axis once. After that the mapper must leave it alone, or it
    // would wipe out the 0.5 set here.
    mapper.Apply(e, true);
    EXPECT_EQ(e.input().GetAxis(engine::axis::kHorizontal), 0.5f);
}

TEST_F(CanvasPointerTest, AFingerDraggedOnTheSteeringSliderOrWheelSteersByWhereItIs) {
    auto* slider = Widget("Slider", {0, 900, 400, 100})->AddComponent<engine::TouchControl>();
    slider->kind = engine::TouchKind::Slider;
    auto* wheel = Widget("Wheel", {1500, 600, 400, 400})->AddComponent<engine::TouchControl>();
    wheel->kind = engine::TouchKind::Wheel;
    wheel->maxAngle = 90;
    desktop::InputMapper mapper;
    // The slider's middle is at x 200 and its half width is 200, so 300 gives (300 - 200) / 200 =
    // 0.5, and 50 gives -0.75 below.
    pointer.Down(e, 1, 300, 950);  // halfway to the right end
    mapper.Apply(e, true);
    EXPECT_FLOAT_EQ(e.input().GetAxis(engine::axis::kHorizontal), 0.5f);
    pointer.Move(e, 1, 50, 300);  // off the slider, far left: it keeps following
    mapper.Apply(e, true);
    EXPECT_FLOAT_EQ(e.input().GetAxis(engine::axis::kHorizontal), -0.75f);
    pointer.Up(e, 1, 50, 300);
    EXPECT_FALSE(slider->held());

    // Slider and wheel both steer the horizontal axis, so the slider is switched off before the
    // wheel is measured.
    slider->SetEnabled(false);  // its way back to the middle is its own (tested with the engine)
    // The wheel's centre is 1700, 800. The finger goes from straight above it to straight right of
    // it, which is 90 degrees, and with `maxAngle` at 90 that is full steering, 1.
    pointer.Down(e, 2, 1700, 620);  // near the wheel's top
    pointer.Move(e, 2, 1880, 800);  // round to its right side: a quarter turn
    mapper.Apply(e, true);
    EXPECT_NEAR(e.input().GetAxis(engine::axis::kHorizontal), 1, 1e-4);
}

}  // namespace
}  // namespace render_test
