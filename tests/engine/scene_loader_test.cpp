// Scenes from data: objects, fields, references, bindings, tables, and refusal of broken files.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/support/probe.h"
#include "tests/support/test_scene.h"

namespace {

using testing_support::BuildSceneFromText;
using testing_support::Probe;
using testing_support::SceneError;

// Objects are looked up by path after the build. The scene is small enough that each expectation
// traces back to one key in the text.
TEST(SceneLoader, BuildsObjectsFieldsReferencesAndBindings) {
    engine::Engine engine;
    // Menu refers to Canvas/Panel although Canvas comes later in the text, so a reference has to
    // be resolved after the object it names exists, not while the component that holds it is being
    // read.
    BuildSceneFromText(engine, R"({"objects": [
        {"name": "Menu", "tag": "GameController", "components": [{"type": "Probe", "label": "menu", "target": "Canvas/Panel"},
                                                                 {"type": "Text", "enabled": false}]},
        {"name": "Canvas", "children": [
            {"name": "Panel", "active": false, "position": [1, 2, 3]},
            {"name": "Go", "components": [{"type": "Button", "onClick": [
                {"target": "Menu", "handler": "Add", "arg": 5},
                {"target": "Menu", "handler": "Pick", "arg": {"object": "Canvas/Panel"}}]}]},
            {"name": "Amount", "components": [{"type": "Slider", "maxValue": 10,
                "onValueChanged": {"target": "Menu", "handler": "Add"}}]}]}]})");
    engine::GameObject* menu = engine.FindPath("Menu");
    // This is an ASSERT because the lines below dereference menu; a failed ASSERT leaves the test,
    // while a failed EXPECT would run on into a null pointer.
    ASSERT_NE(menu, nullptr);
    auto* probe = menu->GetComponent<Probe>();
    EXPECT_EQ(menu->tag(), "GameController");
    EXPECT_EQ(probe->label, "menu");
    // The Probe has no "enabled" key, so this checks the default, and the Text beside it checks
    // that an explicit false is kept per component.
    EXPECT_TRUE(probe->enabled());
    EXPECT_FALSE(menu->GetComponent<engine::Text>()->enabled());
    engine::GameObject* panel = engine.FindPath("Canvas/Panel");
    EXPECT_EQ(probe->target.Get(), panel);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->position(), (engine::Vec3{1, 2, 3}));

    // Clearing the target that the loader set lets the check after the click prove that Pick put
    // the panel there.
    probe->target = nullptr;
    // One click runs both entries of the onClick list: Add with 5 brings count to 5, and Pick
    // receives the object found at Canvas/Panel.
    EXPECT_TRUE(engine.FindPath("Canvas/Go")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(probe->count, 5);
    EXPECT_EQ(probe->target.Get(), panel);
    // A binding without an argument passes the control's value; a value set from code counts.
    auto* slider = engine.FindPath("Canvas/Amount")->GetComponent<engine::Slider>();
    // The slider's 3.7 reaches Add as an integer and count goes from 5 to 8, so the fraction is
    // dropped: rounding would have given 4 and a count of 9. The value lies below maxValue 10, so
    // clamping plays no part.
    slider->SetValue(3.7f);
    EXPECT_EQ(probe->count, 8);
    slider->SetValue(3.7f);  // no change, no call
    EXPECT_EQ(probe->count, 8);
}

TEST(SceneLoader, FillsAListFromATableColumn) {
    engine::Engine engine;
    // The root is set ahead of the build, which has to find the cars table to fill the dropdown.
    engine.assets().SetRoot(DRIFT_ASSETS_DIR);
    BuildSceneFromText(engine, R"({"objects": [{"name": "M", "components": [
        {"type": "Dropdown", "options": {"table": "cars", "column": "name"}}]}]})");
    std::string error;
    // The same table is loaded directly to learn how many rows to expect, so adding rows does not
    // break the test.
    const engine::Value* cars = engine.assets().LoadTable("cars", error);
    ASSERT_NE(cars, nullptr) << error;
    auto* list = engine.FindPath("M")->GetComponent<engine::Dropdown>();
    // One option per table row is expected. This is an ASSERT because the next line indexes the
    // list; that line ties the test to the name in the table's first row.
    ASSERT_EQ(list->options.size(), cars->items().size());
    EXPECT_EQ(list->options[0], "Zerar");
}

TEST(SceneLoader, RefusesBrokenScenesNamingFileObjectAndField) {
    // Each case pairs a scene holding one mistake with the full message expected for it. Messages
    // are compared whole, so rewording one in the loader means changing it here too. Nested
    // objects are named by their path, as in 'A/B'.
    struct Case {
        // In the first case the stray brace is the 28th character of the line, which fixes columns
        // as counted from 1.
        const char* json;
        // Several cases sit at or past a limit. 3000000000 is above the 32-bit maximum 2147483647,
        // and 1e39 and -1e300 exceed the largest float, about 3.4e38. Value 2 is one past the last
        // index of two options, and -1 is refused as well, not taken as "no choice". The slider's
        // 5 and 1 are each fine alone and are refused only as a pair.
        const char* message;
    } cases[] = {
        {R"({"objects": [ {"name": "A",} ]})", "test.json: line 1, column 28: syntax error while parsing object key - unexpected '}'; expected string literal"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "test.json: object 'A': unknown component 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "lable": "x"}]}]})",
         "test.json: object 'A': component Probe: unknown field 'lable'"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "label": 3}]}]}]})",
         "test.json: object 'A/B': component Probe, field 'label': expected a string, found an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Missing/Path"}]}]})",
         "test.json: object 'A': component Probe, field 'target': no object at path 'Missing/Path'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": {"target": "A", "handler": "Fly"}}]}]})",
         "test.json: object 'A': component Button, field 'onClick': unknown handler 'Fly' on 'A'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button",
            "onClick": {"target": "A", "handler": "Add", "arg": "many"}}]}]})",
         "test.json: object 'A': component Button, field 'onClick': handler Probe.Add takes integer, not \"many\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 3}]}]})",
         "test.json: object 'A': component Probe: field 'count' is run-time state and cannot be set"},
        {R"({"objects": [{"name": "A", "colour": "red"}]})", "test.json: object 'A': unknown key 'colour'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Dropdown", "value": 3000000000}]}]})",
         "test.json: object 'A': component Dropdown, field 'value': the integer 3e+09 is out of range"},
        {R"({"things": []})", "test.json: unknown key 'things'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a", "label": "b"}]}]})",
         "test.json: at /objects/0/components/0: the key \"label\" appears twice"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C"}, {"name": "B"}]}]})",
         "test.json: object 'A/B': another object beside it has the same name, so a path cannot tell them apart"},
        {R"({"objects": [{"name": "A", "components": [{"type": "RigidBody", "mass": -5}]}]})",
         "test.json: object 'A': component RigidBody, field 'mass': expected 0.001 to 1e+06, found -5"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Slider", "minValue": 1e39}]}]})",
         "test.json: object 'A': component Slider, field 'minValue': the number 1e+39 is beyond a float"},
        {R"({"objects": [{"name": "A", "position": [0, -1e300, 0]}]})",
         "test.json: object 'A': \"position\": entry 1: -1e+300 is beyond a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Slider", "minValue": 5, "maxValue": 1}]}]})",
         "test.json: object 'A': component Slider: minValue 5 is above maxValue 1"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Dropdown", "options": ["a", "b"], "value": 2}]}]})",
         "test.json: object 'A': component Dropdown: value 2 names no entry of its 2 options"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Dropdown", "value": -1}]}]})",
         "test.json: object 'A': component Dropdown: value -1 names no entry of its 0 options"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "enabled": "no"}]}]})",
         "test.json: object 'A': component Text: \"enabled\" is true or false"},
    };
    // The scene text is printed with a failed comparison, since the cases have no names of their
    // own.
    for (auto& c : cases) {
        // A new engine per case keeps anything left by one refused scene from affecting the next.
        engine::Engine engine;
        EXPECT_EQ(SceneError(engine, c.json), c.message) << c.json;
        // The roots are checked after a frame has run, so removals that take effect during a frame
        // count as done, and an object that lingered past it would be caught.
        engine.Frame(1 / 60.f);
        EXPECT_TRUE(engine.Roots().empty()) << "a refused scene leaves nothing behind";
    }
}

}  // namespace
