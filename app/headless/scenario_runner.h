#pragma once
// Plays a parsed scenario script against the running game, frame by frame. The same runner
// serves the headless front-end and the window.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_script.h"
#include "app/headless/scenario_script.h"
#include "app/headless/scenario_verbs.h"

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
    // A script that has not reached its end (the game quit, the window closed) failed: the
    // first call says so, naming the line it stopped at.
    int ExitCode() const override;

    // The verbs' steps, one per entry of the language's table.
    Step Run(engine::Engine& engine, const Command& c, float frameDt);
    Step Until(engine::Engine& engine, const Command& c, float frameDt);
    Step Click(engine::Engine& engine, const Command& c, float frameDt);
    Step SetControl(engine::Engine& engine, const Command& c, float frameDt);
    Step Drive(engine::Engine& engine, const Command& c, float frameDt);
    Step ThroughHook(engine::Engine& engine, const Command& c, float frameDt);
    Step Call(engine::Engine& engine, const Command& c, float frameDt);
    Step ExpectStep(engine::Engine& engine, const Command& c, float frameDt);
    Step Print(engine::Engine& engine, const Command& c, float frameDt);
    Step Screenshot(engine::Engine& engine, const Command& c, float frameDt);

private:
    bool Expect(engine::Engine& engine, const Command& c, std::string& found);
    Step Fail(const Command& c, const std::string& why) const;
    // Lets `seconds` of real time pass, counted in doubles so that long runs neither drift nor stall.
    Step Wait(double seconds, float frameDt);

    Script script_;
    RunnerHooks hooks_;
    size_t next_ = 0;
    double waited_ = 0;  // real time spent in the current run/until
    mutable int exitCode_ = 0;
    bool ended_ = false;
    mutable bool toldUnfinished_ = false;
};

}  // namespace app
