#pragma once
// Plays a parsed scenario script against the running game, frame by frame. The same runner
// serves the headless front-end and the window.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_script.h"
#include "app/headless/scenario_script.h"

namespace engine { class Engine; }

namespace app {

// What the runner reads of the saved-progress store.
struct StoredValue {
    enum class Kind { Int, Float, Text } kind = Kind::Int;
    int i = 0;
    float f = 0;
    std::string text;
};
struct StoredEntry {
    std::string key;
    StoredValue value;
};

// The parts of the game the runner reaches through hooks, so that it needs no game code.
struct RunnerHooks {
    std::function<std::optional<StoredValue>(const std::string& key)> readStore;
    std::function<std::vector<StoredEntry>()> listStore;  // sorted by key
    std::function<bool(engine::Engine&, bool on, std::string& whyNot)> autopilot;
    std::function<bool(engine::Engine&, const std::string& path, std::string& whyNot)> tap;
    std::function<bool(engine::Engine&, const std::string& outcome, std::string& whyNot)> nextAd;
};

class ScenarioRunner : public FrameScript {
public:
    ScenarioRunner(Script script, RunnerHooks hooks);
    bool BeforeFrame(engine::Engine& engine, float frameDt) override;
    int ExitCode() const override { return exitCode_; }

private:
    enum class Step { Next, Wait, Fail };
    Step Execute(engine::Engine& engine, const Command& c, float frameDt);
    bool Expect(engine::Engine& engine, const Command& c, std::string& found);
    Step Fail(const Command& c, const std::string& why);

    Script script_;
    RunnerHooks hooks_;
    size_t next_ = 0;
    float waited_ = 0;  // real time spent in the current run/until
    bool waiting_ = false;
    int exitCode_ = 0;
    bool ended_ = false;
};

}  // namespace app
