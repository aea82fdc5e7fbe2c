// Controls: values set from code behave as a player's change does.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_press.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sounds.h"
#include "tests/support/probe.h"

namespace {

using testing_support::Probe;

// Sets control values, clicks buttons and hit-tests the canvas straight from code, then checks
// what the bound handlers received. The fixture gives each test its own engine with two objects:
// controls under test go on one, and a Probe on the other records the calls. Bind joins an event
// to a Probe handler by name, so a change travels from the control through its event to the
// probe's count or label. The count adds up over a whole test, so each expected total includes the
// steps before it.
struct WidgetTest : ::testing::Test {
    engine::Engine engine;
    // Members are initialised in the order they are declared, so this must stay above the line
    // that adds a Probe. The comma expression turns the call into a value a member can hold.
    bool registered = (testing_support::RegisterTestComponents(engine), true);
    engine::GameObject* target = engine.CreateObject("Target");
    Probe* probe = target->AddComponent<Probe>();
    engine::GameObject* control = engine.CreateObject("Control");
    void Bind(engine::Event& e, const char* handler) { e.bindings.push_back({target, "Target", handler, false, {}}); }
};

TEST_F(WidgetTest, ChangeHandlersRunOnlyWhenTheValueChanges) {
    auto* slider = control->AddComponent<engine::Slider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    Bind(slider->onValueChanged, "Add");
    slider->SetValue(2.6f);  // snaps to 3
    slider->SetValue(3.f);
    slider->SetValue(40.f);  // clamped to 10
    EXPECT_EQ(slider->value, 10.f);
    // Two of the three calls changed the value, and Add received the corrected values: 3 for the
    // 2.6 and 10 for the 40, making 13.
    EXPECT_EQ(probe->count, 13);

    auto* list = control->AddComponent<engine::Dropdown>();
    list->options = {"a", "b", "c"};
    Bind(list->onValueChanged, "Add");
    list->SetValue(2);
    list->SetValue(7);  // clamped to the last entry: no change
    // The count goes on from 13: choosing entry 2 adds 2, and the clamped 7 is entry 2 again, so
    // the handler does not run.
    EXPECT_EQ(probe->count, 15);

    auto* toggle = control->AddComponent<engine::Toggle>();
    Bind(toggle->onValueChanged, "Bump");
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(probe->count, 16);
}

TEST_F(WidgetTest, InputFieldCutsAtCharactersNotBytes) {
    auto* field = control->AddComponent<engine::InputField>();
    field->characterLimit = 3;
    Bind(field->onValueChanged, "Named");
    // Each letter takes three bytes, twelve in all. A limit of 3 keeps nine bytes, while counting
    // bytes would keep only the first letter.
    field->SetText("\xef\xba\x8d\xef\xba\x8e\xef\xba\x8f\xef\xba\x90");  // four Persian letters
    EXPECT_EQ(field->text, "\xef\xba\x8d\xef\xba\x8e\xef\xba\x8f");
    EXPECT_EQ(probe->label, field->text);
}

TEST_F(WidgetTest, AFillingRectangleFollowsItsParentWhereverItMoves) {
    auto* outer = control->AddComponent<engine::RectTransform>();
    outer->x = 100, outer->y = 50, outer->width = 300, outer->height = 90;
    auto* label = engine.CreateObject("Label", control)->AddComponent<engine::RectTransform>();
    label->x = 7, label->y = 9, label->width = 10, label->height = 10;
    // With fill on, the label's own position and size are ignored and it takes the parent's
    // rectangle, including a width changed later. With fill off they count again as an offset from
    // the parent: 100 + 7 and 50 + 9.
    label->fill = true;
    auto same = [](engine::Rect a, engine::Rect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; };
    EXPECT_TRUE(same(label->CanvasRect(), {100, 50, 300, 90}));
    outer->width = 120;
    EXPECT_TRUE(same(label->CanvasRect(), {100, 50, 120, 90}));
    label->fill = false;
    EXPECT_TRUE(same(label->CanvasRect(), {107, 59, 10, 10}));
}

TEST_F(WidgetTest, HiddenOrDisabledButtonsDoNothing) {
    auto* button = control->AddComponent<engine::Button>();
    Bind(button->onClick, "Bump");
    EXPECT_TRUE(button->Click());
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    // Restored so that the hidden object is the only reason left for the next click to be refused.
    button->interactable = true;
    control->SetActive(false);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(probe->count, 1);
}

}  // namespace

TEST_F(WidgetTest, EveryButtonPressClicksThroughTheScenesControlSounds) {
    auto* button = control->AddComponent<engine::Button>();
    button->Click();  // no UiSounds in the scene: silent, and no harm done
    engine::GameObject* sounds = engine.CreateObject("UiSounds");
    auto* source = sounds->AddComponent<engine::AudioSource>();
    auto* ui = sounds->AddComponent<engine::UiSounds>();
    ui->click = engine::AudioClip::Find("Click");
    ui->refuse = engine::AudioClip::Find("Refuse");
    // An empty clip here would make the silence checked at the end prove nothing.
    ASSERT_FALSE(ui->refuse.empty());
    button->Click();
    button->Click();
    // Only the two clicks made after the sounds object existed are counted; the first one left
    // nothing to play later.
    EXPECT_EQ(source->oneShotCount(), 2u);
    EXPECT_EQ(source->lastOneShot().name, "Click");
    button->interactable = false;
    button->Click();
    EXPECT_EQ(source->oneShotCount(), 2u) << "a press that does nothing makes no sound";
}

// A shown panel holds the screen even when the scene lists it before the rest of the screen
// (a level's pause menu before the level's own displays): it is drawn last and, around it, the
// dimmed screen takes every press.
TEST_F(WidgetTest, AShownPanelIsDrawnOverEverythingAndTakesThePressesAroundIt) {
    // A rectangle is placed relative to its parent, so Resume at 100, 100 inside the panel covers
    // 600 to 800 across and 300 to 380 down on the canvas.
    auto place = [&](const char* name, engine::Rect r, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine.CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->x = r.x, rt->y = r.y, rt->width = r.width, rt->height = r.height;
        o->AddComponent<engine::Image>();
        return o;
    };
    engine::GameObject* panel = place("Panel", {500, 200, 800, 600});
    engine::GameObject* resume = place("Resume", {100, 100, 200, 80}, panel);
    auto* resumeButton = resume->AddComponent<engine::Button>();
    engine::GameObject* clock = place("Clock", {600, 150, 400, 200});
    engine::GameObject* pause = place("Pause", {1700, 20, 120, 120});
    auto* pauseButton = pause->AddComponent<engine::Button>();

    auto order = [&] {
        std::vector<engine::GameObject*> out;
        for (const engine::CanvasItem& item : engine::CanvasItems(engine)) out.push_back(item.object);
        return out;
    };
    // A child follows directly after its parent, and later items are drawn on top. The point 700,
    // 320 lies in the panel, Resume and Clock, so Clock wins until the panel is modal.
    EXPECT_EQ(order(), (std::vector<engine::GameObject*>{panel, resume, clock, pause}));
    EXPECT_EQ(engine::HitCanvas(engine, 700, 320).object, clock) << "without a modal panel, scene order decides";
    EXPECT_EQ(engine::HitCanvas(engine, 1750, 50).control, pauseButton);
    EXPECT_EQ(engine::HitCanvas(engine, 50, 50).object, nullptr) << "nothing there: the world";

    panel->AddComponent<engine::ModalPanel>();
    // The modal panel moves to the end together with its child, which keeps Resume above the panel
    // and now above Clock.
    EXPECT_EQ(order(), (std::vector<engine::GameObject*>{clock, pause, panel, resume}));
    EXPECT_EQ(engine::HitCanvas(engine, 700, 320).control, resumeButton);
    // The first point lies on Pause and the second on nothing. Both must report the panel without
    // a control, so that the press neither works Pause nor falls through to the world.
    for (auto [x, y] : {std::pair{1750.f, 50.f}, {50.f, 50.f}}) {
        engine::CanvasHit around = engine::HitCanvas(engine, x, y);
        EXPECT_EQ(around.control, nullptr);
        EXPECT_EQ(around.object, panel);
    }
}
