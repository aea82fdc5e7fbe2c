// Runs end, and end on time: frame times that would stop the clock, waits beyond any game,
// scripts that are not files, long runs that drift, a game that quits before its script ends.
#include <gtest/gtest.h>

#include <vector>

#include "app/headless/headless_loop.h"
#include "app/headless/scenario_runner.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "tests/support/probe.h"
#include "tests/support/test_scene.h"

namespace {

// The parser's yes or no is dropped and only its message returned, so an empty string stands for
// accepted options.
std::string OptionsError(std::vector<std::string> words) {
    words.insert(words.begin(), "drift");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    app::Options options;
    std::string error;
    app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    return error;
}

TEST(RunLength, FrameTimesThatStopTheClockAndEmptyScriptNamesAreRefused) {
    // As a float 1e-300 becomes zero while 1e-9 stays above it, so a mere test for a positive step
    // would let the second one through.
    EXPECT_EQ(OptionsError({"--frame-dt", "1e-300"}), "--frame-dt takes seconds between 0.0001 and 1");
    EXPECT_EQ(OptionsError({"--frame-dt", "1e-9"}), "--frame-dt takes seconds between 0.0001 and 1");
    EXPECT_EQ(OptionsError({"--frame-dt", "0.001"}), "");
    EXPECT_EQ(OptionsError({"--script", ""}), "--script needs a value, not an empty text");
}

TEST(RunLength, AScriptMustBeARegularFileOfSoundSize) {
    app::Script script;
    std::string error;
    // Reading /dev/zero never reaches an end, so the kind of file has to be checked before its
    // contents are read.
    EXPECT_FALSE(app::LoadScript("/dev/zero", script, error));
    EXPECT_EQ(error, "/dev/zero: is not a regular file");
    testing_support::TempDir dir;
    EXPECT_FALSE(app::LoadScript(dir.path, script, error));
    EXPECT_EQ(error, dir.path + ": is not a regular file");
}

// What one headless run leaves behind: its exit code, both output streams and the engine's frame
// count.
struct Played {
    int code;
    std::string out, err;
    uint64_t frames;
};

// Runs a script on a fresh engine, so no clock or scene carries over between calls. The parse is
// checked with EXPECT because ASSERT cannot be used in a function that returns a value.
Played Play(const std::string& text, const std::string& scene, float frameDt = 1 / 60.f) {
    engine::Engine engine;
    testing_support::BuildSceneFromText(engine, scene);
    app::Script script;
    std::string error;
    EXPECT_TRUE(app::ParseScript(text, "t.play", script, error)) << error;
    app::ScenarioRunner runner(std::move(script), {});
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int code = app::RunHeadless(engine, frameDt, &runner);
    // Fetching the text also ends each capture, which has to happen before another Play may start
    // one.
    Played p{code, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr(), 0};
    p.frames = engine.time().frameCount;
    return p;
}

const char* kEmpty = R"({"objects": []})";

TEST(RunLength, AnHourIsAnHourOfFrames) {
    // 3600 s × 60 frames = 216000. Neither 1/60 nor 0.001 is exact as a float, so adding up frame
    // times could end a long run some frames off; the exact counts rule that out.
    Played p = Play("run 3600\n", kEmpty);
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.frames, 216000u);
    p = Play("run 2\n", kEmpty, 1e-3f);
    EXPECT_EQ(p.frames, 2000u);
}

// A component that quits the game once it has run for a while.
class Quitter : public engine::Component {
public:
    int frames = 0;
    void Update() override {
        // The equality makes the call happen once, on the 30th update, even if updates were to go
        // on after it.
        if (++frames == 30) engine().Quit();
    }
};

TEST(RunLength, AGameThatQuitsBeforeItsScriptEndsFails) {
    engine::Engine engine;
    engine.CreateObject("Game")->AddComponent<Quitter>();
    app::Script script;
    std::string error;
    ASSERT_TRUE(app::ParseScript("run 0.25\nrun 1\nexpect timescale 1\n", "t.play", script, error));
    app::ScenarioRunner runner(std::move(script), {});
    ::testing::internal::CaptureStderr();
    int code = app::RunHeadless(engine, 1 / 60.f, &runner);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "t.play:2: run 1\n  the game quit before the script ended\n");
}

TEST(RunLength, PrintCommandsWriteOneLineOfPathAndValue) {
    // The Title object has no text of its own: the value comes from its child Inner. The field
    // forms name a component type instead of a path. The slider's 0.1 has to print in its short
    // form, not with the digits of the nearest float.
    Played p = Play("print field Probe.label\nprint text Canvas/Title\nprint value Canvas/Traffic\n"
                    "print field Slider.value\n",
                    R"({"objects": [{"name": "Menu", "components": [{"type": "Probe", "label": "menu"}]},
                        {"name": "Canvas", "children": [
                          {"name": "Title", "children": [{"name": "Inner", "components": [{"type": "Text", "text": "Hello there"}]}]},
                          {"name": "Traffic", "components": [{"type": "Slider", "maxValue": 10, "value": 0.1}]}]}]})");
    EXPECT_EQ(p.code, 0) << p.err;
    EXPECT_EQ(p.out, "Probe.label\tmenu\nCanvas/Title\tHello there\nCanvas/Traffic\t0.1\nSlider.value\t0.1\n");
    // The object exists but carries no control, so this failure is about its kind and not about
    // its path.
    p = Play("print value Canvas\n", R"({"objects": [{"name": "Canvas"}]})");
    EXPECT_EQ(p.code, 1);
    EXPECT_EQ(p.err, "t.play:1: print value Canvas\n  \"Canvas\" is not a control\n");
}

}  // namespace
