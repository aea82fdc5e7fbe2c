// A whole drift level headless on autopilot, from the level start to the paid end: the level
// controller, the drift modes of its scene, the car and the flat ground it drives on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/game_setup.h"
#include "engine/core/platform.h"
#include "engine/data/json.h"
#include "engine/data/scene_loader.h"
#include "engine/vehicle/autopilot.h"
#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/modes/end_drift.h"

namespace {

constexpr float kFrame = 1.f / 60;

const char* kLevel = R"({"objects": [
  {"name": "Level Controller", "components": [{"type": "GameMenu", "Cars": [{"prefab": "Zerar"}, {"prefab": "Car_20"}]}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]},
  {"name": "Modes", "prefab": "City Same Drift Modes"}
]})";

// Level `range(0)` from its first frame until the car reaches the end; reports game seconds
// driven per real second.
void BM_DriftLevelOnAutopilot(benchmark::State& state) {
    const std::string dir = engine::MakeTemporaryFolder("drift-bench");
    double gameSeconds = 0;
    std::unique_ptr<engine::Engine> level;
    for (auto _ : state) {
        state.PauseTiming();
        level.reset();  // the last run's teardown is not timed
        level = std::make_unique<engine::Engine>();
        engine::Engine& e = *level;
        std::string message;
        app::SetUpGame(e, {DRIFT_ASSETS_DIR, dir + "/progress.db"}, message);
        auto& store = game::ProgressStore::Of(e);
        game::InitialiseFirstRun(store, 1920, 1080, {"Zerar", "Car_20"});
        store.WriteText(game::key::Mode, "DriftMode");
        store.WriteInt(game::key::DriftLevels, static_cast<int>(state.range(0)));
        engine::Value doc;
        engine::ParseJson(kLevel, doc, message);
        engine::BuildScene(e, doc, "bench.json", message);
        state.ResumeTiming();
        e.Frame(kFrame);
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
BENCHMARK(BM_DriftLevelOnAutopilot)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
