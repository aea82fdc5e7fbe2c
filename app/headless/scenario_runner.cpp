#include "app/headless/scenario_runner.h"

#include <cmath>
#include <cstdio>

#include "app/headless/scenario_lookup.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/terminal_text.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace app {

namespace {

constexpr float kTimeTolerance = 1e-4f;

void PrintTree(const engine::GameObject& o, int depth) {
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += o.name();
    if (o.tag() != "Untagged") line += " [" + o.tag() + "]";
    if (!o.activeSelf()) line += " (inactive)";
    if (o.isPersistent() && depth == 0) line += " (persistent)";
    for (auto& c : o.components()) line += " " + engine::TypeNameOf(*c);
    std::printf("%s\n", engine::ForTerminal(line).c_str());
    for (auto* child : o.children()) PrintTree(*child, depth + 1);
}

}  // namespace

ScenarioRunner::ScenarioRunner(Script script, RunnerHooks hooks) : script_(std::move(script)), hooks_(std::move(hooks)) {}

ScenarioRunner::Step ScenarioRunner::Fail(const Command& c, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n  %s\n", engine::ForTerminal(script_.file).c_str(), c.line,
                 engine::ForTerminal(c.source).c_str(), engine::ForTerminal(why).c_str());
    exitCode_ = 1;
    return Step::Fail;
}

bool ScenarioRunner::BeforeFrame(engine::Engine& engine, float frameDt) {
    if (ended_) return false;
    while (next_ < script_.commands.size()) {
        const Command& c = script_.commands[next_];
        Step step = Execute(engine, c, frameDt);
        if (step == Step::Fail) {
            ended_ = true;
            return false;
        }
        if (step == Step::Wait) return true;
        ++next_;
        waiting_ = false;
        waited_ = 0;
    }
    ended_ = true;
    return false;
}

ScenarioRunner::Step ScenarioRunner::Execute(engine::Engine& engine, const Command& c, float frameDt) {
    const auto& a = c.args;
    // Time: each call before a frame accounts for the frame about to run.
    if (c.verb == "run") {
        double seconds;
        ParseNumber(a[0].text, seconds);
        if (waited_ + kTimeTolerance >= seconds) return Step::Next;
        waited_ += frameDt;
        return Step::Wait;
    }
    if (c.verb == "until") {
        bool reached = false;
        std::string found;
        if (c.kind == "scene") {
            reached = engine.sceneName() == a[0].text && engine.sceneStarted();
            found = "the scene is " + Quote(engine.sceneName());
        } else if (c.kind == "active") {
            engine::GameObject* o = engine.FindPath(a[0].text);
            reached = o && o->activeInHierarchy();
            found = o ? "it is inactive" : "there is no such object";
        } else {
            std::string type, member, error;
            SplitMember(a[0].text, type, member);
            const engine::ComponentType* info = nullptr;
            engine::Component* comp = FindComponent(engine, type, &info, error);
            const engine::FieldInfo* field = info ? info->FindField(member) : nullptr;
            if (info && !field) return Fail(c, type + " has no field " + member);
            if (comp && field) {
                found = "it is " + field->show(*comp);
                reached = SameValue(field->show(*comp), a[1].text);
            } else {
                found = error;
            }
        }
        if (reached) return Step::Next;
        if (waited_ + kTimeTolerance >= c.within)
            return Fail(c, "not reached within " + engine::ShowFloat(c.within) + " s: " + found);
        waited_ += frameDt;
        return Step::Wait;
    }
    if (c.verb == "click") {
        engine::GameObject* o = engine.FindPath(a[0].text);
        if (!o) return Fail(c, "there is no object " + Quote(a[0].text));
        if (!o->activeInHierarchy()) return Fail(c, Quote(a[0].text) + " is hidden");
        auto* button = o->GetComponent<engine::Button>();
        if (!button) return Fail(c, Quote(a[0].text) + " is not a button");
        if (!button->Click()) return Fail(c, Quote(a[0].text) + " cannot be pressed");
        return Step::Next;
    }
    if (c.verb == "set") {
        engine::GameObject* o = engine.FindPath(a[0].text);
        if (!o) return Fail(c, "there is no object " + Quote(a[0].text));
        if (!o->activeInHierarchy()) return Fail(c, Quote(a[0].text) + " is hidden");
        double n = 0;
        bool numeric = ParseNumber(a[1].text, n);
        if (auto* slider = o->GetComponent<engine::Slider>()) {
            if (!numeric || a.size() != 2) return Fail(c, "a slider takes one number");
            slider->SetValue(static_cast<float>(n));
        } else if (auto* toggle = o->GetComponent<engine::Toggle>()) {
            bool on;
            if (!ParseBool(a[1].text, on) || a.size() != 2) return Fail(c, "a toggle takes on or off");
            toggle->SetIsOn(on);
        } else if (auto* list = o->GetComponent<engine::Dropdown>()) {
            if (!numeric || a.size() != 2 || n != std::floor(n)) return Fail(c, "a choice list takes an index");
            if (n < 0 || n >= static_cast<double>(list->options.size()))
                return Fail(c, "the list has no entry " + a[1].text);
            list->SetValue(static_cast<int>(n));
        } else if (auto* field = o->GetComponent<engine::InputField>()) {
            if (a.size() != 2) return Fail(c, "an input field takes one string");
            field->SetText(a[1].text);
            field->EndEdit();
        } else if (auto* picker = o->GetComponent<engine::ColorPicker>()) {
            double g, b;
            if (a.size() != 4 || !numeric || !ParseNumber(a[2].text, g) || !ParseNumber(a[3].text, b))
                return Fail(c, "a colour picker takes R G B");
            picker->SetColor({static_cast<float>(n), static_cast<float>(g), static_cast<float>(b), 1});
        } else {
            return Fail(c, Quote(a[0].text) + " is not a control");
        }
        return Step::Next;
    }
    if (c.verb == "drive") {
        static const std::pair<const char*, const char*> axes[] = {
            {"steer", engine::axis::kHorizontal}, {"throttle", engine::axis::kThrottle},
            {"brake", engine::axis::kBrake},      {"handbrake", engine::axis::kHandbrake},
            {"nitro", engine::axis::kNitro}};
        double v;
        ParseNumber(a[0].text, v);
        for (auto& [word, axis] : axes)
            if (c.kind == word) engine.input().SetAxis(axis, static_cast<float>(v));
        return Step::Next;
    }
    if (c.verb == "autopilot" || c.verb == "tap" || c.verb == "ad") {
        std::string why;
        bool ok = false;
        if (c.verb == "autopilot") {
            bool on;
            ParseBool(a[0].text, on);
            ok = hooks_.autopilot && hooks_.autopilot(engine, on, why);
        } else if (c.verb == "tap") {
            ok = hooks_.tap && hooks_.tap(engine, a[0].text, why);
        } else {
            ok = hooks_.nextAd && hooks_.nextAd(engine, a[0].text, why);
        }
        if (ok) return Step::Next;
        return Fail(c, why.empty() ? c.verb + " is not available yet in this build of the game" : why);
    }
    if (c.verb == "call") {
        std::string type, member, error;
        SplitMember(a[0].text, type, member);
        const engine::ComponentType* info = nullptr;
        engine::Component* comp = FindComponent(engine, type, &info, error);
        if (!comp) return Fail(c, error);
        const engine::HandlerInfo* handler = info->FindHandler(member);
        if (!handler) return Fail(c, type + " has no handler " + member);
        engine::Arg arg;
        if (a.size() == 2) {
            const std::string& word = a[1].text;
            double n;
            bool b;
            using K = engine::Arg::Kind;
            switch (handler->arg) {
                case K::Object: {
                    engine::GameObject* o = engine.FindPath(word);
                    if (!o) return Fail(c, "there is no object " + Quote(word));
                    arg = engine::Arg::ObjectRef(o);
                    break;
                }
                case K::String: arg = engine::Arg::String(word); break;
                case K::Bool:
                    if (!ParseBool(word, b)) return Fail(c, member + " takes on or off");
                    arg = engine::Arg::Bool(b);
                    break;
                case K::Int:
                case K::Float:
                    if (!ParseNumber(word, n)) return Fail(c, member + " takes a number");
                    if (handler->arg == K::Int && !engine::FitsInt(n)) return Fail(c, word + " is out of range");
                    arg = handler->arg == K::Int && n == std::floor(n) ? engine::Arg::Int(static_cast<int>(n))
                                                                       : engine::Arg::Float(static_cast<float>(n));
                    break;
                case K::None: break;
            }
        } else if (handler->arg != engine::Arg::Kind::None) {
            return Fail(c, member + " takes " + engine::ArgKindName(handler->arg));
        }
        handler->call(*comp, arg);
        return Step::Next;
    }
    if (c.verb == "expect") {
        std::string found;
        bool held = Expect(engine, c, found);
        if (!found.empty() && found[0] == '!') return Fail(c, found.substr(1));
        if (held != c.negated) return Step::Next;
        return Fail(c, c.negated ? "expected otherwise, found " + found : "found " + found);
    }
    if (c.verb == "print") {
        if (c.kind == "store") {
            if (!hooks_.listStore) return Fail(c, "this game has no store");
            for (auto& e : hooks_.listStore()) {
                std::string shown = ShowStored(e.value);
                size_t space = shown.find(' ');
                std::string value = e.value.kind == StoredValue::Kind::Text ? e.value.text : shown.substr(space + 1);
                std::printf("%s\t%s\t%s\n", engine::ForTerminal(e.key).c_str(), shown.substr(0, space).c_str(),
                            engine::ForTerminal(value).c_str());
            }
        } else if (c.kind == "scene") {
            std::printf("scene \"%s\"\n", engine::ForTerminal(engine.sceneName()).c_str());
            for (auto* root : engine.Roots()) PrintTree(*root, 0);
        } else {
            for (auto& line : engine.log().lines()) std::printf("%s\n", engine::ForTerminal(line).c_str());
        }
        std::fflush(stdout);
        return Step::Next;
    }
    if (c.verb == "screenshot") {
        if (!screenshot) return Fail(c, "a screenshot needs the window; a headless run has no picture");
        std::string error;
        if (!screenshot(a[0].text, error)) return Fail(c, error);
        return Step::Next;
    }
    return Fail(c, "unknown command");
}

}  // namespace app
