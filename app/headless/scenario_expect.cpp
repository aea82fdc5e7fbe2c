// The runner's checks: `expect` in all its forms.
#include <cmath>

#include "app/headless/scenario_lookup.h"
#include "app/headless/scenario_runner.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace app {

// Whether the expectation holds; `found` says what was seen ("!" first: it could not be checked).
bool ScenarioRunner::Expect(engine::Engine& engine, const Command& c, std::string& found) {
    // The command's kind picks one branch, and each branch fills `found` before it returns, so a
    // failure can be reported with what was seen. Arguments are indexed directly, so a command
    // must arrive with as many as its kind needs.
    const auto& a = c.args;
    if (c.kind == "scene") {
        found = "scene " + Quote(engine.sceneName());
        return engine.sceneName() == a[0].text;
    }
    if (c.kind == "store" || c.kind == "missing") {
        if (!hooks_.readStore) {
            found = "!this game has no store";
            return false;
        }
        // The two forms differ in layout: `store` has kind, key and value, while `missing` has the
        // key alone.
        const std::string& key = c.kind == "store" ? a[1].text : a[0].text;
        std::optional<StoredValue> v = hooks_.readStore(key);
        if (c.kind == "missing") {
            // Here a value that exists is the failure, so it is shown to explain it.
            found = v ? ShowStored(*v) : "missing";
            return !v;
        }
        if (!v) {
            found = "missing";
            return false;
        }
        found = ShowStored(*v);
        const std::string& kind = a[0].text;
        // Parsed before the kind is looked at; for a text value the number is simply not used.
        double n = 0;
        ParseNumber(a[2].text, n);
        // The stored kind has to match as well as the number: an int 3 does not meet an expected
        // float 3.
        if (kind == "int") return v->kind == StoredValue::Kind::Int && static_cast<double>(v->i) == n;
        // The expected number is narrowed to float first. A written 0.1 read as a double differs
        // from the float 0.1, and comparing them directly would fail.
        if (kind == "float") return v->kind == StoredValue::Kind::Float && v->f == static_cast<float>(n);
        return v->kind == StoredValue::Kind::Text && v->text == a[2].text;
    }
    if (c.kind == "active" || c.kind == "text") {
        engine::GameObject* o = engine.FindPath(a[0].text);
        if (!o) {
            found = "!there is no object " + Quote(a[0].text);
            return false;
        }
        if (c.kind == "active") {
            bool want;
            ParseBool(a[1].text, want);
            found = o->activeInHierarchy() ? "active" : "inactive";
            return o->activeInHierarchy() == want;
        }
        auto* text = o->GetComponentInChildren<engine::Text>(true);
        if (!text) {
            found = "!" + Quote(a[0].text) + " has no text";
            return false;
        }
        found = Quote(text->text);
        // Compared exactly, so case and spaces count.
        return text->text == a[1].text;
    }
    if (c.kind == "field") {
        std::string type, member, error;
        SplitMember(a[0].text, type, member);
        const engine::ComponentType* info = nullptr;
        // Gives both the component and its type description, or the reason there is none; `info`
        // is used only after the component is known to exist.
        engine::Component* comp = FindComponent(engine, type, &info, error);
        if (!comp) {
            found = "!" + error;
            return false;
        }
        const engine::FieldInfo* field = info->FindField(member);
        if (!field) {
            found = "!" + type + " has no field " + member;
            return false;
        }
        // Works on the field's printed form rather than its raw value, so one check serves every
        // field type that can be shown.
        found = field->show(*comp);
        return SameValue(found, a[1].text);
    }
    if (c.kind == "value") {
        engine::GameObject* o = engine.FindPath(a[0].text);
        if (!o) {
            found = "!there is no object " + Quote(a[0].text);
            return false;
        }
        // Joins the remaining words with single spaces, so the arguments `two`, `words` are
        // compared as one text, "two words".
        std::string wanted = a[1].text;
        for (size_t i = 2; i < a.size(); ++i) wanted += " " + a[i].text;
        // The first control found in this order decides, should an object carry several. Slider,
        // toggle and dropdown only fill `found` and share the comparison at the end. An input
        // field returns at once, because its `found` is quoted for display while the wanted text
        // is not.
        if (auto* slider = o->GetComponent<engine::Slider>()) found = engine::ShowFloat(slider->value);
        else if (auto* toggle = o->GetComponent<engine::Toggle>()) found = toggle->isOn ? "on" : "off";
        else if (auto* list = o->GetComponent<engine::Dropdown>()) found = std::to_string(list->value);
        else if (auto* field = o->GetComponent<engine::InputField>()) return (found = Quote(field->text)), field->text == wanted;
        else if (auto* picker = o->GetComponent<engine::ColorPicker>()) {
            // A colour is compared by number, not by its printed form, and needs exactly three of
            // them. The size is tested first, which keeps the indexing within the list.
            engine::Color k = picker->color;
            found = engine::ShowFloat(k.r) + " " + engine::ShowFloat(k.g) + " " + engine::ShowFloat(k.b);
            std::vector<double> want;
            for (size_t i = 1; i < a.size(); ++i) {
                double n = 0;
                ParseNumber(a[i].text, n);
                want.push_back(n);
            }
            return want.size() == 3 && static_cast<float>(want[0]) == k.r && static_cast<float>(want[1]) == k.g &&
                   static_cast<float>(want[2]) == k.b;
        } else {
            found = "!" + Quote(a[0].text) + " is not a control";
            return false;
        }
        return SameValue(found, wanted);
    }
    if (c.kind == "timescale") {
        double v;
        ParseNumber(a[0].text, v);
        found = "time scale " + engine::ShowFloat(engine.timeScale());
        // Narrowed to float for the same reason as a stored float.
        return engine.timeScale() == static_cast<float>(v);
    }
    if (c.kind == "screen") {
        double w, h;
        ParseNumber(a[0].text, w);
        ParseNumber(a[1].text, h);
        found = "screen " + std::to_string(engine.screen().width) + " x " + std::to_string(engine.screen().height);
        return engine.screen().width == w && engine.screen().height == h;
    }
    // Every kind not handled above ends here as a search of the log, so a new kind needs its own
    // branch before this point.
    found = engine.log().Contains(a[0].text) ? "it in the log" : "no such line in the log";
    return engine.log().Contains(a[0].text);
}

}  // namespace app
