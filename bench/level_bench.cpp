// Level entry: from the level controller's start to the spawned car set up from its saved
// keys (what a mode does in the first frame of a level), with the scene already loaded.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "app/game_setup.h"
#include "engine/data/prefab_library.h"
#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/play/game_menu.h"

namespace {

// A game with its own store, set up as for a drift level and advanced by one frame, so the
// benchmark starts from a level that is already running.
struct Level {
    engine::Engine engine;
    std::string storeDir;
    game::GameMenu* menu = nullptr;

    Level() {
        // The process id keeps two benchmark processes running at once out of each other's store.
        storeDir = (std::filesystem::temp_directory_path() / ("drift-level-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(storeDir);
        std::string message;
        app::SetUpGame(engine, {DRIFT_ASSETS_DIR, storeDir + "/progress.db"}, message);
        auto& store = game::ProgressStore::Of(engine);
        game::InitialiseFirstRun(store, 1280, 720, {"Zerar", "Car_20", "Car_2"});
        // Written before the prefab is built and the first frame runs, so the mode is already
        // stored when the level starts.
        store.WriteText(game::key::Mode, "DriftMode");
        std::string error;
        engine::GameObject* level = engine.prefabs().Build(engine, "GameMenu", nullptr, error);
        // Null when the prefab fails to build or has no GameMenu; the benchmark checks this before
        // using it.
        menu = level ? level->GetComponent<game::GameMenu>() : nullptr;
        engine.Frame(1.f / 60);
    }
    ~Level() {
        std::error_code ec;
        std::filesystem::remove_all(storeDir, ec);
    }
};

// Times the menu's Start, the making of one car and CarInstantiate, repeated on the same level.
void BM_LevelEntry(benchmark::State& state) {
    Level level;
    if (!level.menu) {
        state.SkipWithError("the level prefab did not build");
        return;
    }
    engine::GameObject* chosen = level.menu->Cars[1].Get();
    for (auto _ : state) {
        level.menu->Start();
        engine::GameObject* car = level.engine.Instantiate(*chosen, {0, 1, 0}, {});
        level.menu->CarInstantiate();
        benchmark::DoNotOptimize(car);
        // Removing the car and running a frame are left out of the timing, and they keep cars from
        // piling up between iterations.
        state.PauseTiming();
        level.engine.Destroy(car);
        level.engine.Frame(1.f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelEntry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
