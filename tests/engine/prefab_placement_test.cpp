// Placing prefabs: overrides of their fields from the scene, and the nestings that the loader
// refuses (a prefab inside itself, hierarchies deeper than anything sound).
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/data/json.h"
#include "engine/data/prefab_library.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/support/probe.h"
#include "tests/support/test_scene.h"

namespace {

using testing_support::Probe;
using testing_support::SceneError;

// Scenes in these tests are JSON text built into the fixture's engine, with prefabs registered
// from text as well. The constructor registers the test components first, so that the loader knows
// a type such as Probe by name.
class PrefabPlacement : public ::testing::Test {
protected:
    PrefabPlacement() { testing_support::RegisterTestComponents(engine); }
    // A prefab file named `name` holding `json`.
    void Prefab(const std::string& name, std::string json) {
        // The builder runs when a scene places the prefab, long after this function has returned,
        // so it holds its own copies of the name and the text. Parsing that late also lets Ping
        // name Pong before Pong is registered.
        engine.prefabs().Register(name, [name, json](engine::Engine& e, engine::GameObject* parent, std::string& error) {
            engine::Value doc;
            // The cast gives this return the same type as the one below, which a lambda with a
            // deduced return type requires.
            if (!engine::ParseJson(json, doc, error)) return static_cast<engine::GameObject*>(nullptr);
            // The made-up file name is what error messages show for this prefab, as in
            // "Mirror.json".
            return engine::BuildPrefab(e, doc, name + ".json", parent, error);
        });
    }
    // Two children are called Label, one directly under the root and one under Lock, so an
    // override has to follow its whole path to reach the right one.
    void Tile() {
        Prefab("Tile", R"({"name": "Tile", "components": [{"type": "Probe", "label": "plain"}, {"type": "Button"}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": "?", "fontSize": 40}]},
                         {"name": "Lock", "children": [{"name": "Label", "components": [{"type": "Text", "text": "Locked"}]}]}]})");
    }
    engine::Engine engine;
};

TEST_F(PrefabPlacement, OverridesSetFieldsOfTheRootAndOfChildrenPerPlacement) {
    Tile();
    // In a key of "set", the part before the last slash is the path of a child and the rest is
    // Type.field. A key without a slash, such as Probe.label, means the root of the prefab.
    testing_support::BuildSceneFromText(engine, R"({"objects": [
        {"name": "Menu", "components": [{"type": "Probe", "label": "menu"}]},
        {"prefab": "Tile", "name": "One", "set": {"Probe.label": "first", "Label/Text.text": "Level 1",
            "Button.onClick": {"target": "Menu", "handler": "Add", "arg": 1}}},
        {"prefab": "Tile", "name": "Two", "set": {"Lock/Label/Text.text": "Soon", "Label/Text.enabled": false}},
        {"prefab": "Tile", "name": "Three"}]})");
    auto text = [&](const char* path) { return engine.FindPath(path)->GetComponent<engine::Text>(); };
    EXPECT_EQ(engine.FindPath("One")->GetComponent<Probe>()->label, "first");
    EXPECT_EQ(text("One/Label")->text, "Level 1");
    EXPECT_EQ(text("One/Label")->fontSize, 40) << "what is not overridden stays as the prefab has it";
    // Only Lock/Label was given a new text in this placement, so the other Label keeps the
    // prefab's.
    EXPECT_EQ(text("Two/Label")->text, "?");
    EXPECT_FALSE(text("Two/Label")->enabled());
    EXPECT_EQ(text("Two/Lock/Label")->text, "Soon");
    // The third placement overrides nothing and must not show what the first one set.
    EXPECT_EQ(engine.FindPath("Three")->GetComponent<Probe>()->label, "plain");

    // The click calls Add on the Menu object with 1. Menu belongs to the scene and not to the
    // prefab, so the target has to be looked up there.
    engine.FindPath("One")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(engine.FindPath("Menu")->GetComponent<Probe>()->count, 1) << "a binding set on a placement reaches the scene";
}

TEST_F(PrefabPlacement, ABadOverrideIsRefusedNamingFileObjectAndField) {
    Tile();
    // Most cases fail on the key and quote it. A value of the wrong type is instead reported by
    // the child and field it was meant for, here 'T/Label' and 'text'.
    struct Case {
        const char* set;
        const char* message;
    } cases[] = {
        {R"({"Missing/Text.text": "x"})", "test.json: object 'T': \"set\" 'Missing/Text.text': the prefab has no child 'Missing'"},
        {R"({"Label/Txet.text": "x"})", "test.json: object 'T': \"set\" 'Label/Txet.text': unknown component 'Txet'"},
        {R"({"Label/Button.interactable": false})", "test.json: object 'T': \"set\" 'Label/Button.interactable': 'T/Label' has no Button"},
        {R"({"Label/Text.colour": "red"})", "test.json: object 'T': \"set\" 'Label/Text.colour': component Text has no field 'colour'"},
        {R"({"Label/Text.text": 5})", "test.json: object 'T/Label': component Text, field 'text': expected a string, found an integer"},
        {R"({"Label/text": "x"})", "test.json: object 'T': \"set\" 'Label/text': name a field as \"Type.field\" or \"Child/Type.field\""},
        {R"(["Label/Text.text"])", "test.json: object 'T': \"set\" is {\"Child/Type.field\": value, ...}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneError(engine, std::string(R"({"objects": [{"prefab": "Tile", "name": "T", "set": )") + c.set + "}]}"),
                  c.message);
        // The roots are counted after a frame, which gives objects from the refused scene the
        // chance to go.
        engine.Frame(1 / 60.f);
        EXPECT_TRUE(engine.Roots().empty()) << "a refused scene leaves nothing behind";
    }
    EXPECT_EQ(SceneError(engine, R"({"objects": [{"name": "Plain", "set": {"Text.text": "x"}}]})"),
              "test.json: object 'Plain': \"set\" changes fields of a placed prefab, and this object places none");
}

TEST_F(PrefabPlacement, APrefabThatContainsItselfIsRefused) {
    Prefab("Mirror", R"({"name": "Mirror", "children": [{"prefab": "Mirror"}]})");
    Prefab("Ping", R"({"name": "Ping", "children": [{"prefab": "Pong"}]})");
    // The loop closes through a component's field that refers to a prefab, not through a child, so
    // that way of placing one is covered too.
    Prefab("Pong", R"({"name": "Pong", "components": [{"type": "Probe", "target": {"prefab": "Ping"}}]})");
    EXPECT_EQ(SceneError(engine, R"({"objects": [{"prefab": "Mirror"}]})"),
              "test.json: object 'Mirror': Mirror.json: object 'Mirror/Mirror': prefab 'Mirror' contains itself ('Mirror' > 'Mirror')");
    std::string error = SceneError(engine, R"({"objects": [{"prefab": "Ping"}]})");
    // Just the chain is compared, from the first prefab to the point where it comes round again.
    EXPECT_NE(error.find("prefab 'Ping' contains itself ('Ping' > 'Pong' > 'Ping')"), std::string::npos) << error;
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(engine.Roots().empty());
}

TEST_F(PrefabPlacement, HierarchiesDeeperThanAHundredLevelsAreRefused) {
    // Two levels give an object N whose children hold another N with an empty list: the first loop
    // opens the brackets and the second closes as many.
    auto nested = [](int levels) {
        std::string json = R"({"objects": [)";
        for (int i = 0; i < levels; ++i) json += R"({"name": "N", "children": [)";
        for (int i = 0; i < levels; ++i) json += "]}";
        return json + "]}";
    };
    // A hundred levels are still allowed; the refusal begins at 101.
    EXPECT_EQ(SceneError(engine, nested(100)), "");
    // The first engine now holds the accepted scene, so the deeper one is tried in an engine of
    // its own.
    engine::Engine deeper;
    std::string error = SceneError(deeper, nested(101));
    // rfind with position 0 matches only at the very start, so this checks how the message begins.
    EXPECT_EQ(error.rfind("test.json: object '", 0), 0u) << error;
    EXPECT_NE(error.find("objects nest more than 100 levels deep"), std::string::npos) << error;
}

}  // namespace
