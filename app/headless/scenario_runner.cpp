/*
 * Plays a parsed script one command at a time. The table kVerbs ties each verb to its word forms,
 * a check made while parsing and a step method made to run in play; the parser reaches it through
 * FindVerb. BeforeFrame runs steps in order until one asks to wait, one fails or the script ends.
 * `next_` marks the current command and `waited_` the time it has spent. Steps index and parse
 * their arguments without testing them again, because the parser has already applied the word
 * counts and checks.
 */
#include "app/headless/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "app/headless/scenario_lookup.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/terminal_text.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_press.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/padlock.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace app {

namespace {

// Slack for frame times that do not add up exactly: 100 frames of 0.01f come to about 0.99999998,
// and without it "run 1" would take a 101st frame.
constexpr double kTimeTolerance = 1e-4;

// Walks the tree depth first, parent before children, with two spaces of indent per level. A
// persistent tree is marked at its root, not again on each child.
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

// Both ends of the range are allowed. "run 0" is valid and lets no frame pass, since Wait finds
// the time already spent.
std::string CheckTime(const Command& c) {
    double seconds = 0;
    if (!ParseNumber(c.args[0].text, seconds)) return "the time must be a number";
    if (seconds < 0 || seconds > kLongestWait)
        return "the time goes from 0 to " + std::to_string(static_cast<long>(kLongestWait)) + " seconds";
    return {};
}

// Asks just for a dot. Whether the class and member exist is settled when the step runs, against
// the objects present at that moment.
std::string CheckMember(const Command& c) {
    return c.args[0].text.find('.') == std::string::npos ? "write Type.Member" : "";
}

std::string CheckUntil(const Command& c) { return c.kind == "field" ? CheckMember(c) : ""; }

// Steering has two directions, so its range starts at -1; the other inputs start at 0. Drive
// passes the value on without clamping, so this is where the range is kept.
std::string CheckDrive(const Command& c) {
    double v = 0;
    if (!ParseNumber(c.args[0].text, v)) return "the input must be a number";
    double lo = c.kind == "steer" ? -1 : 0;
    if (v < lo || v > 1) return c.kind == "steer" ? "steering goes from -1 to 1" : "this input goes from 0 to 1";
    return {};
}

std::string CheckOnOff(const Command& c) {
    bool b = false;
    return ParseBool(c.args[0].text, b) ? "" : c.verb + " must be on/off, yes/no or true/false";
}

std::string CheckAd(const Command& c) {
    static const std::set<std::string> outcomes = {"rewarded", "closed", "error", "request-error"};
    return outcomes.count(c.args[0].text) ? "" : "an ad ends rewarded, closed, error or request-error";
}

// Returns an empty string when the arguments are fit for the form. Forms not named here, such as
// "scene" or "log", take their words as they stand.
std::string CheckExpect(const Command& c) {
    double n = 0;
    bool b = false;
    // Gives the complaint for argument `i`, or nothing when it is a number. The parsed value is
    // dropped, as just its form matters here.
    auto number = [&](size_t i, const char* what) {
        return i < c.args.size() && ParseNumber(c.args[i].text, n) ? "" : std::string(what) + " must be a number";
    };
    if (c.kind == "field") return CheckMember(c);
    if (c.kind == "store") {
        static const std::set<std::string> kinds = {"int", "float", "text"};
        if (!kinds.count(c.args[0].text)) return "a stored value is int, float or text";
        // The arguments after "store" are the kind, the key and the value, so the value is at
        // index 2. A text value can be anything and needs no check.
        return c.args[0].text == "text" ? "" : number(2, "the value");
    }
    if (c.kind == "active") return ParseBool(c.args[1].text, b) ? "" : "the state must be on/off, yes/no or true/false";
    if (c.kind == "timescale") return number(0, "the time scale");
    if (c.kind == "screen") {
        std::string wrong = number(0, "the width");
        return wrong.empty() ? number(1, "the height") : wrong;
    }
    return {};
}

std::string CheckPrint(const Command& c) { return c.kind == "field" ? CheckMember(c) : ""; }

using R = ScenarioRunner;

// The language. Forms: {second word, fewest and most words after it}.
const std::vector<Verb> kVerbs = {
    {"run", {{"", 1, 1}}, CheckTime, &R::Run},
    {"until", {{"scene", 1, 1}, {"active", 1, 1}, {"field", 2, 2}}, CheckUntil, &R::Until},
    {"click", {{"", 1, 1}}, nullptr, &R::Click},
    {"set", {{"", 2, 4}}, nullptr, &R::SetControl},
    {"tap", {{"", 1, 1}}, nullptr, &R::ThroughHook},
    {"drive", {{"steer", 1, 1}, {"throttle", 1, 1}, {"brake", 1, 1}, {"handbrake", 1, 1}, {"nitro", 1, 1}},
     CheckDrive, &R::Drive},
    {"autopilot", {{"", 1, 1}}, CheckOnOff, &R::ThroughHook},
    {"call", {{"", 1, 2}}, CheckMember, &R::Call},
    {"ad", {{"next", 1, 1}}, CheckAd, &R::ThroughHook},
    {"expect",
     {{"scene", 1, 1}, {"store", 3, 3}, {"missing", 1, 1}, {"active", 2, 2}, {"text", 2, 2}, {"field", 2, 2},
      {"timescale", 1, 1}, {"screen", 2, 2}, {"log", 1, 1}, {"value", 2, 4}},
     CheckExpect, &R::ExpectStep},
    {"print",
     {{"store", 0, 0}, {"scene", 0, 0}, {"log", 0, 0}, {"field", 1, 1}, {"text", 1, 1}, {"value", 1, 1}},
     CheckPrint, &R::Print},
    {"screenshot", {{"", 1, 1}}, nullptr, &R::Screenshot},
};

}  // namespace

// The pointer leads into kVerbs, which is constant and lives as long as the program, so a parsed
// command can keep it in `what`. Null means there is no such verb.
const Verb* FindVerb(const std::string& name) {
    for (const Verb& v : kVerbs)
        if (v.name == name) return &v;
    return nullptr;
}

ScenarioRunner::ScenarioRunner(Script script, RunnerHooks hooks) : script_(std::move(script)), hooks_(std::move(hooks)) {}

// Reports the script line and the reason on stderr, sets the exit code to 1 and returns
// Step::Fail, so that a step can end with `return Fail(...)`. It is const because ExitCode, itself
// const, calls it; that is why `exitCode_` is mutable.
Step ScenarioRunner::Fail(const Command& c, const std::string& why) const {
    std::fprintf(stderr, "%s:%d: %s\n  %s\n", engine::ForTerminal(script_.file).c_str(), c.line,
                 engine::ForTerminal(c.source).c_str(), engine::ForTerminal(why).c_str());
    exitCode_ = 1;
    return Step::Fail;
}

// If the game stops during "run 5", `next_` still points at that command, so its line is the one
// reported. A script that has ended, well or badly, skips this and returns the code it already
// has.
int ScenarioRunner::ExitCode() const {
    if (!ended_ && exitCode_ == 0 && !toldUnfinished_ && next_ < script_.commands.size()) {
        toldUnfinished_ = true;
        Fail(script_.commands[next_], "the game quit before the script ended");
    }
    return exitCode_;
}

// Several commands may run before a single frame: a "click" followed by an "expect" is judged at
// once, with no frame in between. To let the game react first, a script needs a "run" or "until"
// between them.
bool ScenarioRunner::BeforeFrame(engine::Engine& engine, float frameDt) {
    if (ended_) return false;
    while (next_ < script_.commands.size()) {
        const Command& c = script_.commands[next_];
        const Verb* verb = c.what ? c.what : FindVerb(c.verb);
        Step step = verb ? (this->*verb->run)(engine, c, frameDt) : Fail(c, "unknown command");
        // `next_` stays on the failed command, and `ended_` keeps ExitCode from reporting it a
        // second time as unfinished.
        if (step == Step::Fail) {
            ended_ = true;
            return false;
        }
        // `next_` is left alone, so the same command is asked again before the next frame.
        if (step == Step::Wait) return true;
        ++next_;
        // Each command counts its time from zero; without this reset a second "run" would start
        // with the first one's time already spent.
        waited_ = 0;
    }
    ended_ = true;
    return false;
}

// Each call before a frame accounts for the frame about to run.
Step ScenarioRunner::Wait(double seconds, float frameDt) {
    // The test comes before the addition, so a frame is counted when it is let through. With 0.03
    // seconds and frames of 0.01, three calls answer Wait and the fourth answers Next, after three
    // frames.
    if (waited_ + kTimeTolerance >= seconds) return Step::Next;
    waited_ += frameDt;
    return Step::Wait;
}

Step ScenarioRunner::Run(engine::Engine&, const Command& c, float frameDt) {
    double seconds = 0;
    // The result can be ignored because CheckTime has already parsed this same text.
    ParseNumber(c.args[0].text, seconds);
    return Wait(seconds, frameDt);
}

// Tests its condition anew before each frame until it holds or `c.within` seconds have passed.
// `found` keeps the latest state seen, for the message if time runs out.
Step ScenarioRunner::Until(engine::Engine& engine, const Command& c, float frameDt) {
    const auto& a = c.args;
    bool reached = false;
    std::string found;
    if (c.kind == "scene") {
        // The name alone is not enough: the scene must also have started before the next command
        // may act on it.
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
        // With the class known, a missing field cannot appear by waiting, so this fails at once. A
        // component that is absent for now just waits, with FindComponent's error as the state
        // found.
        if (info && !field) return Fail(c, type + " has no field " + member);
        if (comp && field) {
            found = "it is " + field->show(*comp);
            reached = SameValue(field->show(*comp), a[1].text);
        } else {
            found = error;
        }
    }
    // Success is tested before the time limit, so a condition that comes true on the very last
    // frame still counts.
    if (reached) return Step::Next;
    if (waited_ + kTimeTolerance >= c.within)
        return Fail(c, "not reached within " + engine::ShowFloat(c.within) + " s: " + found);
    waited_ += frameDt;
    return Step::Wait;
}

// A press where a player would make it: on a part of the button that shows, through the
// window's own hit test. A button covered all over (by a panel, by the dimmed screen around an
// open panel, by another control) is not pressed: the click fails and names what a press there
// reaches. A padlock over the button refuses the press, as it does in the window.
Step ScenarioRunner::Click(engine::Engine& engine, const Command& c, float) {
    const auto& a = c.args;
    engine::GameObject* o = engine.FindPath(a[0].text);
    if (!o) return Fail(c, "there is no object " + Quote(a[0].text));
    if (!o->activeInHierarchy()) return Fail(c, Quote(a[0].text) + " is hidden");
    auto* button = o->GetComponent<engine::Button>();
    if (!button) return Fail(c, Quote(a[0].text) + " is not a button");
    auto* place = o->GetComponent<engine::RectTransform>();
    if (!place) return Fail(c, Quote(a[0].text) + " has no place on the screen");
    const engine::Rect r = place->CanvasRect();
    // Fractions of the button's width and height, centre first. On a button at x 100 that is 50
    // wide, 0.2 gives x 110. The spots keep inside the edges and let a partly covered button still
    // be pressed.
    static constexpr float kSpots[][2] = {{0.5f, 0.5f}, {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f},
                                          {0.5f, 0.2f}, {0.5f, 0.8f}, {0.2f, 0.5f}, {0.8f, 0.5f}};
    const engine::Rect screen{0, 0, engine::RectTransform::kCanvasWidth, engine::RectTransform::kCanvasHeight};
    // The first thing hit that is not the button. It is kept for the message and matters just when
    // no spot works.
    std::optional<engine::CanvasHit> cover;
    for (auto [fx, fy] : kSpots) {
        const float x = r.x + r.width * fx, y = r.y + r.height * fy;
        if (!screen.Contains(x, y)) continue;
        const engine::CanvasHit hit = engine::HitCanvas(engine, x, y);
        if (hit.control == button) {
            // A button that is reached but refuses the press ends the search, since another spot
            // would press the same button.
            if (!button->Click()) return Fail(c, Quote(a[0].text) + " cannot be pressed");
            return Step::Next;
        }
        // The padlock must be a direct child of this very button; another button's padlock counts
        // as cover. The refused press is still a successful step, so a script has to check its
        // outcome with a command of its own.
        if (auto* lock = dynamic_cast<engine::Padlock*>(hit.control); lock && lock->gameObject()->parent() == o) {
            lock->Refuse();
            return Step::Next;
        }
        if (!cover) cover = hit;
    }
    // No cover and no press means that each spot lay outside the canvas.
    if (!cover) return Fail(c, Quote(a[0].text) + " is off the screen");
    if (!cover->object) return Fail(c, Quote(a[0].text) + " shows nothing to press: a press there reaches the world");
    const std::string coveredBy = Quote(cover->object->Path());
    // The hit is on the top panel's own object and on no control, so the panel itself takes the
    // press. A control inside the panel is reported as ordinary cover below.
    if (auto* modal = engine::ModalPanel::Top(engine); modal && !cover->control && cover->object == modal->gameObject())
        return Fail(c, Quote(a[0].text) + " is beneath the open panel " + coveredBy + ", which takes every press");
    return Fail(c, Quote(a[0].text) + " is covered by " + coveredBy + ": a press on it reaches that instead");
}

// The verb's form allows two to four words whatever the control, so each branch checks the count
// for itself: a path and one value, or a path and three numbers for a colour.
Step ScenarioRunner::SetControl(engine::Engine& engine, const Command& c, float) {
    const auto& a = c.args;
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
        // "2" and "2.0" are indexes, 1.5 is not. With three options, 0 to 2 are accepted. The
        // range is tested on the double, before the cast, so a huge number cannot overflow the
        // int.
        if (!numeric || a.size() != 2 || n != std::floor(n)) return Fail(c, "a choice list takes an index");
        if (n < 0 || n >= static_cast<double>(list->options.size()))
            return Fail(c, "the list has no entry " + a[1].text);
        list->SetValue(static_cast<int>(n));
    } else if (auto* field = o->GetComponent<engine::InputField>()) {
        if (a.size() != 2) return Fail(c, "an input field takes one string");
        // The text goes in first, so that the edit ends with the new text in place.
        field->SetText(a[1].text);
        field->EndEdit();
    } else if (auto* picker = o->GetComponent<engine::ColorPicker>()) {
        double g, b;
        if (a.size() != 4 || !numeric || !ParseNumber(a[2].text, g) || !ParseNumber(a[3].text, b))
            return Fail(c, "a colour picker takes R G B");
        // The fourth component is fixed at 1, as the script gives just three.
        picker->SetColor({static_cast<float>(n), static_cast<float>(g), static_cast<float>(b), 1});
    } else {
        return Fail(c, Quote(a[0].text) + " is not a control");
    }
    return Step::Next;
}

// Sets one axis and moves on without waiting for a frame; "drive steer -0.5" puts -0.5 on the
// horizontal axis.
Step ScenarioRunner::Drive(engine::Engine& engine, const Command& c, float) {
    const auto& a = c.args;
    // These words must match the forms of "drive" in kVerbs. One listed there but not here would
    // parse and then do nothing.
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

// Serves the three verbs that need game code. A hook that is not set counts as a refusal without a
// reason and gets the general message; one that fills in `why` has its own words shown. The last
// branch is "ad", so another verb sent here needs a branch before it.
Step ScenarioRunner::ThroughHook(engine::Engine& engine, const Command& c, float) {
    const auto& a = c.args;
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

// Calls a named handler on the first active component of the class, turning the script's word into
// the kind of argument the handler declares.
Step ScenarioRunner::Call(engine::Engine& engine, const Command& c, float) {
    const auto& a = c.args;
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
                // The range test must come before the cast to int below, which is undefined for a
                // value that does not fit.
                if (handler->arg == K::Int && !engine::FitsInt(n)) return Fail(c, word + " is out of range");
                // For an Int handler "3" becomes Int(3), while "2.5" goes on as Float(2.5f) and is
                // not cut to 2.
                arg = handler->arg == K::Int && n == std::floor(n) ? engine::Arg::Int(static_cast<int>(n))
                                                                   : engine::Arg::Float(static_cast<float>(n));
                break;
            case K::None: break;
        }
    } else if (handler->arg != engine::Arg::Kind::None) {
        // Leaving the argument out is an error just for a handler that declares one.
        return Fail(c, member + " takes " + engine::ArgKindName(handler->arg));
    }
    handler->call(*comp, arg);
    return Step::Next;
}

Step ScenarioRunner::ExpectStep(engine::Engine& engine, const Command& c, float) {
    std::string found;
    bool held = Expect(engine, c, found);
    // A leading '!' fails the step whether or not the command says "not"; the rest of the text is
    // the reason. Without this test, "expect not" would pass on a check that returned false for
    // such a reason.
    if (!found.empty() && found[0] == '!') return Fail(c, found.substr(1));
    // A plain "expect" passes when the condition held, "expect not" when it did not.
    if (held != c.negated) return Step::Next;
    return Fail(c, c.negated ? "expected otherwise, found " + found : "found " + found);
}

// The "store" form writes key, kind and value separated by tabs, one entry per line, in the order
// the hook lists them.
Step ScenarioRunner::Print(engine::Engine& engine, const Command& c, float) {
    if (c.kind == "store") {
        if (!hooks_.listStore) return Fail(c, "this game has no store");
        for (auto& e : hooks_.listStore()) {
            std::string shown = ShowStored(e.value);
            // "int 5" splits at its first space into "int" and "5". Text is taken from the entry
            // itself, because ShowStored puts quotes around it.
            size_t space = shown.find(' ');
            std::string value = e.value.kind == StoredValue::Kind::Text ? e.value.text : shown.substr(space + 1);
            std::printf("%s\t%s\t%s\n", engine::ForTerminal(e.key).c_str(), shown.substr(0, space).c_str(),
                        engine::ForTerminal(value).c_str());
        }
    } else if (c.kind == "scene") {
        std::printf("scene \"%s\"\n", engine::ForTerminal(engine.sceneName()).c_str());
        for (auto* root : engine.Roots()) PrintTree(*root, 0);
    } else if (c.kind == "log") {
        for (auto& line : engine.log().lines()) std::printf("%s\n", engine::ForTerminal(line).c_str());
    } else {
        // One line, "WHAT<TAB>VALUE", for a tool to read.
        const std::string& what = c.args[0].text;
        std::string shown, error;
        if (c.kind == "field") {
            std::string type, member;
            SplitMember(what, type, member);
            const engine::ComponentType* info = nullptr;
            engine::Component* comp = FindComponent(engine, type, &info, error);
            if (!comp) return Fail(c, error);
            const engine::FieldInfo* field = info->FindField(member);
            if (!field) return Fail(c, type + " has no field " + member);
            shown = field->show(*comp);
        } else {
            engine::GameObject* o = engine.FindPath(what);
            if (!o) return Fail(c, "there is no object " + Quote(what));
            if (c.kind == "text") {
                auto* text = o->GetComponentInChildren<engine::Text>(true);
                if (!text) return Fail(c, Quote(what) + " has no text");
                shown = text->text;
            } else if (!ControlValue(*o, shown)) {
                return Fail(c, Quote(what) + " is not a control");
            }
        }
        std::printf("%s\t%s\n", engine::ForTerminal(what).c_str(), engine::ForTerminal(shown).c_str());
    }
    // Output to a pipe or file is buffered in blocks; flushing lets a waiting reader have the
    // answer before the script goes on.
    std::fflush(stdout);
    return Step::Next;
}

Step ScenarioRunner::Screenshot(engine::Engine&, const Command& c, float) {
    const auto& a = c.args;
    // The callback is not one of the RunnerHooks and has to be set apart from them; while it is
    // empty the step fails instead of passing without a picture.
    if (!screenshot) return Fail(c, "a screenshot needs the window; a headless run has no picture");
    std::string error;
    if (!screenshot(a[0].text, error)) return Fail(c, error);
    return Step::Next;
}

}  // namespace app
