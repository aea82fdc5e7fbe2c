// A whole drift level headless on autopilot in its driving scene, from its first frame to the
// paid end; the scene's load and its first frame are not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/support/level_start.h"
#include "engine/core/platform.h"
#include "engine/vehicle/autopilot.h"
#include "game/core/keys.h"
#include "game/modes/end_drift.h"

namespace {

constexpr float kFrame = 1.f / 60;

// Level `range(0)` from its first frame until the car reaches the end; reports game seconds
// driven per real second.
void BM_DriftLevelOnAutopilot(benchmark::State& state) {
    const std::string dir = engine::MakeTemporaryFolder("drift-bench");
    double gameSeconds = 0;
    std::unique_ptr<engine::Engine> level;
    for (auto _ : state) {
        state.PauseTiming();
        level.reset();  // the last run's teardown is not timed
        const int number = static_cast<int>(state.range(0));
        // The first frame (a quarter of a second for a city) is the scene's load, not the
        // level's driving.
        level = bench_support::StartLevel(dir, {"DriftMode", game::key::DriftLevels, number,
                                                number > 5 ? "DockYard" : "City Same"});
        engine::Engine& e = *level;
        std::string message;
        state.ResumeTiming();
        engine::SetPlayerAutopilot(e, true, message);
        auto* end = e.FindObjectOfType<game::EndDrift>();
        int frames = 1;
        while (end && !end->finished && frames < 60 * 200) {
            e.Frame(kFrame);
            ++frames;
        }
        gameSeconds += frames * kFrame;
    }
    level.reset();
    state.counters["game_s_per_real_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_DriftLevelOnAutopilot)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
