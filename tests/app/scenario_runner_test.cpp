// The runner plays a script against a running scene and reports what did not hold.
#include <gtest/gtest.h>

#include "app/headless/headless_loop.h"
#include "app/headless/scenario_runner.h"
#include "engine/core/engine.h"
#include "tests/support/probe.h"
#include "tests/support/test_scene.h"

namespace {

// Both the button and the slider feed Probe.Add, the button with a fixed 2 and the slider with its
// new value, so Probe.count shows which of them fired. Title and Hidden serve the refusals: one is
// not a button, the other is inactive.
const char* kScene = R"({"objects": [
    {"name": "Menu", "components": [{"type": "Probe", "label": "menu"}]},
    {"name": "Canvas", "children": [
        {"name": "Title", "components": [{"type": "Text", "text": "Hello"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Button"}]},
        {"name": "Go", "components": [{"type": "RectTransform", "x": 100, "y": 100, "width": 200, "height": 80},
            {"type": "Image"}, {"type": "Button", "onClick": {"target": "Menu", "handler": "Add", "arg": 2}}]},
        {"name": "Traffic", "components": [{"type": "Slider", "maxValue": 10,
            "onValueChanged": {"target": "Menu", "handler": "Add"}}]}]}]})";

// A button under a card, a locked tile, a button half under a strip, and a panel that can hold
// the screen.
const char* kCovers = R"({"objects": [
    {"name": "Menu", "components": [{"type": "Probe", "label": "menu"}]},
    {"name": "Canvas", "children": [
        {"name": "Go", "components": [{"type": "RectTransform", "x": 100, "y": 100, "width": 200, "height": 80},
            {"type": "Image"}, {"type": "Button", "onClick": {"target": "Menu", "handler": "Add", "arg": 1}}]},
        {"name": "Card", "components": [{"type": "RectTransform", "x": 0, "y": 0, "width": 500, "height": 300},
            {"type": "Image"}]},
        {"name": "Tile", "components": [{"type": "RectTransform", "x": 100, "y": 400, "width": 200, "height": 80},
            {"type": "Image"}, {"type": "Button", "onClick": {"target": "Menu", "handler": "Add", "arg": 10}}],
         "children": [{"name": "Lock", "components": [
            {"type": "RectTransform", "x": 0, "y": 0, "width": 200, "height": 80}, {"type": "Image"}, {"type": "Padlock"}]}]},
        {"name": "Edge", "components": [{"type": "RectTransform", "x": 600, "y": 100, "width": 200, "height": 80},
            {"type": "Image"}, {"type": "Button", "onClick": {"target": "Menu", "handler": "Add", "arg": 100}}]},
        {"name": "Strip", "components": [{"type": "RectTransform", "x": 600, "y": 100, "width": 150, "height": 80},
            {"type": "Image"}]},
        {"name": "Dialog", "active": DIALOG, "components": [
            {"type": "RectTransform", "x": 1200, "y": 600, "width": 300, "height": 200},
            {"type": "Image"}, {"type": "ModalPanel"}]}]}]})";

// Plays a script on a new engine and gives the exit code. A script that does not parse gives 2, so
// a typing slip in a test cannot pass for the 1 of a failed run.
int Play(const std::string& text, std::string* stderrText = nullptr, const std::string& scene = kScene) {
    engine::Engine engine;
    testing_support::BuildSceneFromText(engine, scene);
    app::Script script;
    std::string error;
    if (!app::ParseScript(text, "t.play", script, error)) return 2;
    app::ScenarioRunner runner(std::move(script), {});
    // Capturing starts after the early return above, so no path leaves a capture open for the next
    // test.
    if (stderrText) ::testing::internal::CaptureStderr();
    int code = app::RunHeadless(engine, 1 / 60.f, &runner);
    if (stderrText) *stderrText = ::testing::internal::GetCapturedStderr();
    return code;
}

TEST(ScenarioRunner, PlaysControlsCallsAndChecks) {
    // The count builds up across the lines: the click adds 2, the slider's 3 makes 5, and the call
    // with 4 makes 9. A control that did not fire, or fired twice, breaks the next check. The two
    // lines on Hidden state the same fact, once directly and once through a negated expect.
    EXPECT_EQ(Play("click Canvas/Go\n"
                   "set Canvas/Traffic 3\n"
                   "expect field Probe.count 5\n"
                   "call Probe.Add 4\n"
                   "until field Probe.count 9 within 1\n"
                   "expect text Canvas/Title \"Hello\"\n"
                   "expect active Canvas/Hidden no\n"
                   "expect not active Canvas/Hidden yes\n"
                   "run 1\n"
                   "expect timescale 1\n"
                   "expect screen 1920 1080\n"),
              0);
}

TEST(ScenarioRunner, FailuresNameTheLineAndWhatWasFound) {
    // Each message has two parts: the place with the command as written, then what was found. The
    // click on Hidden comes after a run, so that its line number is not simply 1. The autopilot,
    // screenshot and store lines ask for something this run does not have, and they must fail
    // instead of being passed over.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"expect text Canvas/Title \"Bye\"\n", "t.play:1: expect text Canvas/Title \"Bye\"\n  found \"Hello\"\n"},
        {"run 0.5\nclick Canvas/Hidden\n", "t.play:2: click Canvas/Hidden\n  \"Canvas/Hidden\" is hidden\n"},
        {"click Canvas/Title\n", "t.play:1: click Canvas/Title\n  \"Canvas/Title\" is not a button\n"},
        {"until field Probe.count 3 within 0.5\n",
         "t.play:1: until field Probe.count 3 within 0.5\n  not reached within 0.5 s: it is 0\n"},
        {"autopilot on\n", "t.play:1: autopilot on\n  autopilot is not available yet in this build of the game\n"},
        {"screenshot \"a.png\"\n",
         "t.play:1: screenshot \"a.png\"\n  a screenshot needs the window; a headless run has no picture\n"},
        {"expect store int \"Money\" 1\n", "t.play:1: expect store int \"Money\" 1\n  this game has no store\n"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_EQ(Play(c.script, &err), 1) << c.script;
        EXPECT_EQ(err, c.message);
    }
}

TEST(ScenarioRunner, RunCountsRealFramesWhateverTheTimeScale) {
    engine::Engine engine;
    // At a fifth of normal speed, 2 real seconds are 2 × 60 = 120 frames and 2 × 0.2 = 0.4 s of
    // game time. A run measured in game time would take 600 frames.
    engine.SetTimeScale(0.2f);
    app::Script script;
    std::string error;
    ASSERT_TRUE(app::ParseScript("run 2\n", "t.play", script, error));
    app::ScenarioRunner runner(std::move(script), {});
    EXPECT_EQ(app::RunHeadless(engine, 1 / 60.f, &runner), 0);
    EXPECT_EQ(engine.time().frameCount, 120u);
    // The clock is a sum of 120 rounded steps, so it is compared with a tolerance while the frame
    // count is exact.
    EXPECT_NEAR(engine.time().time, 0.4, 1e-4);
}

// The scene text is not valid JSON until the word DIALOG, six letters long, is replaced by true or
// false. The work is done on a copy, so both variants can be made from the same constant.
std::string Covers(bool dialog) {
    std::string scene = kCovers;
    return scene.replace(scene.find("DIALOG"), 6, dialog ? "true" : "false");
}

TEST(ScenarioRunner, AClickPressesWhatAPlayerCouldPress) {
    // The edge of a button that shows takes the press; a padlock refuses it.
    EXPECT_EQ(Play("click Canvas/Edge\nclick Canvas/Tile\nexpect field Probe.count 100\n", nullptr, Covers(false)), 0);
    // The card is larger than Go and leaves no part of it bare. The dialog does not overlap Edge
    // at all: it blocks the press because it is an open modal panel, and the same click succeeds
    // above while the dialog is inactive.
    struct Case {
        bool dialog;
        const char* script;
        const char* message;
    } cases[] = {
        {false, "click Canvas/Go\n",
         "t.play:1: click Canvas/Go\n  \"Canvas/Go\" is covered by \"Canvas/Card\": a press on it reaches that instead\n"},
        {true, "click Canvas/Edge\n",
         "t.play:1: click Canvas/Edge\n  \"Canvas/Edge\" is beneath the open panel \"Canvas/Dialog\", which takes "
         "every press\n"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_EQ(Play(c.script, &err, Covers(c.dialog)), 1) << c.script;
        EXPECT_EQ(err, c.message);
    }
}

}  // namespace
