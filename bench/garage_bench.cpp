// The garage: the scene from load to its first frame with every car dressed, and the
// showroom's per-frame refresh of money, price, the four upgrade bars and the nitro marker.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/game_setup.h"
#include "content/car_model.h"
#include "engine/core/engine.h"
#include "engine/core/platform.h"
#include "game/core/first_run.h"
#include "game/core/progress_store.h"
#include "game/garage/garage.h"

namespace {

struct Showroom {
    std::string folder = engine::MakeTemporaryFolder("garage-bench");
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    Showroom() {
        std::string message;
        app::SetUpGame(*e, {DRIFT_ASSETS_DIR, folder + "/progress.db", ""}, message);
        std::vector<content::CarModel> cars;
        content::ReadCarTable(e->assets(), cars, message);
        std::vector<std::string> names;
        for (auto& c : cars) names.push_back(c.name);
        game::InitialiseFirstRun(game::ProgressStore::Of(*e), 1920, 1080, names);
    }
    ~Showroom() {
        e.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_GarageLoadToFirstFrame(benchmark::State& state) {
    Showroom s;
    for (auto _ : state) {
        s.e->LoadSceneNow("Garage");
        s.e->Frame(1 / 60.f);
    }
}
BENCHMARK(BM_GarageLoadToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_GarageRefresh(benchmark::State& state) {
    Showroom s;
    s.e->LoadSceneNow("Garage");
    s.e->Frame(1 / 60.f);
    auto* garage = s.e->FindObjectOfType<game::Garage>();
    for (auto _ : state) garage->Update();
}
BENCHMARK(BM_GarageRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
