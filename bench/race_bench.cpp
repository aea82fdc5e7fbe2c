// A whole race headless in its driving scene: the player's car on autopilot and the level's
// opponents, from the countdown until every car has crossed the line; the scene's load and its
// first frame are not timed. Reported as game seconds per second of wall-clock time
// (x_real_time) and per second of the process's CPU time (x_cpu_time, steadier on a busy machine).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "bench/support/level_start.h"
#include "engine/core/platform.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/autopilot.h"
#include "game/core/keys.h"
#include "game/modes/end_race.h"
#include "game/modes/racing_mode.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kLongest = 60 * 400;  // frames a race may take before the run gives up on it

// Race level `range(0)` of "City Same".
void BM_RaceOnAutopilot(benchmark::State& state) {
    const std::string dir = engine::MakeTemporaryFolder("race-bench");
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    int opponents = 0, arrivals = 0;
    std::unique_ptr<engine::Engine> race;
    for (auto _ : state) {
        state.PauseTiming();
        race.reset();  // the last run's teardown is not timed
        race = bench_support::StartLevel(dir, {"RacingMode", game::key::RacingLevel, static_cast<int>(state.range(0)),
                                               "City Same"});
        engine::Engine& e = *race;
        std::string message;
        auto* mode = e.FindObjectOfType<game::RacingMode>();
        auto* finish = e.FindObjectOfType<game::EndRace>();
        opponents = static_cast<int>(e.FindObjectsOfType<engine::AIRacerController>().size());
        state.ResumeTiming();
        const auto wall0 = std::chrono::steady_clock::now();
        const std::clock_t cpu0 = std::clock();
        if (!mode || !finish) {
            state.SkipWithError("the race level did not start");
            break;
        }
        int frames = 1;
        while (mode->Racing && frames < kLongest) {
            e.Frame(kFrame);
            ++frames;
        }
        engine::SetPlayerAutopilot(e, true, message);
        while (finish->Racerate < opponents + 1 && frames < kLongest) {
            e.Frame(kFrame);
            ++frames;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        cpuSeconds += static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
        gameSeconds += frames * kFrame;
        arrivals = finish->Racerate;
    }
    race.reset();
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["x_cpu_time"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
    state.counters["opponents"] = opponents;
    state.counters["arrivals"] = arrivals;
    state.SetLabel("City Same, race " + std::to_string(state.range(0)));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_RaceOnAutopilot)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
