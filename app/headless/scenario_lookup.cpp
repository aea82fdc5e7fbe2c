/*
 * Lookups shared by the scenario steps. FindComponent and SplitMember turn a script's
 * "Type.member" into a live component and a member name, while ControlValue, ShowStored and Quote
 * turn game values into text for printing and messages. SameValue then compares such text with
 * what the script wrote.
 */
#include "app/headless/scenario_lookup.h"

#include "app/headless/scenario_script.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace app {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// `typeOut` is set once the class is known, even if no active object carries it, so Until can tell
// a wrong field name from a component that is not there yet.
engine::Component* FindComponent(engine::Engine& engine, const std::string& typeName,
                                 const engine::ComponentType** typeOut, std::string& error) {
    const engine::ComponentType* type = engine.types().Find(typeName);
    if (!type) {
        error = "no component class " + typeName;
        return nullptr;
    }
    *typeOut = type;
    for (auto& o : engine.objects()) {
        if (o->isTemplate() || o->isBeingDestroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (engine.types().Of(*c) == type) return c.get();
    }
    error = "no active " + typeName;
    return nullptr;
}

bool SplitMember(const std::string& text, std::string& type, std::string& member) {
    // Without a dot, `npos + 1` wraps to 0 and both parts get the whole text, so callers rely on
    // CheckMember having asked for a dot.
    size_t dot = text.find('.');
    type = text.substr(0, dot);
    member = text.substr(dot + 1);
    return !type.empty() && !member.empty();
}

bool SameValue(const std::string& shown, const std::string& wanted) {
    double a, b;
    // Narrowing to float lets 0.1 match 0.100000001, which differ as doubles.
    if (ParseNumber(shown, a) && ParseNumber(wanted, b)) return static_cast<float>(a) == static_cast<float>(b);
    bool x, y;
    if (ParseBool(shown, x) && ParseBool(wanted, y)) return x == y;
    return shown == wanted;
}

std::string ShowStored(const StoredValue& v) {
    switch (v.kind) {
        case StoredValue::Kind::Int: return "int " + std::to_string(v.i);
        case StoredValue::Kind::Float: return "float " + engine::ShowFloat(v.f);
        case StoredValue::Kind::Text: return "text " + Quote(v.text);
    }
    return "?";
}

bool ControlValue(const engine::GameObject& o, std::string& shown) {
    // SetControl tries the controls in this same order, so both pick the same one on an object
    // that has several.
    if (auto* slider = o.GetComponent<engine::Slider>()) {
        shown = engine::ShowFloat(slider->value);
    } else if (auto* toggle = o.GetComponent<engine::Toggle>()) {
        shown = toggle->isOn ? "on" : "off";
    } else if (auto* list = o.GetComponent<engine::Dropdown>()) {
        shown = std::to_string(list->value);
    } else if (auto* field = o.GetComponent<engine::InputField>()) {
        shown = field->text;
    } else if (auto* picker = o.GetComponent<engine::ColorPicker>()) {
        engine::Color k = picker->color;
        shown = engine::ShowFloat(k.r) + " " + engine::ShowFloat(k.g) + " " + engine::ShowFloat(k.b);
    } else {
        return false;
    }
    return true;
}

}  // namespace app
