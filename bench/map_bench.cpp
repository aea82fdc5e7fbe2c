// The driving maps, headless: building each from its file to the scene's first frame, and
// one car on autopilot round each map's longest route (for a map without routes, its
// longest traffic lane), reported as simulated seconds per real second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/game_setup.h"
#include "content/free_drive.h"
#include "engine/vehicle/racing_line.h"
#include "engine/vehicle/vehicle_controller.h"

namespace {

const char* const kMaps[] = {"City Same", "DockYard", "Jungle"};

struct Session {
    engine::Engine engine;
    std::string storeDir;
    Session() {
        storeDir = (std::filesystem::temp_directory_path() / ("drift-map-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(storeDir);
        std::string message;
        app::SetUpGame(engine, {DRIFT_ASSETS_DIR, storeDir + "/progress.db"}, message);
    }
    ~Session() {
        std::error_code ec;
        std::filesystem::remove_all(storeDir, ec);
    }
};

// File to first frame: a fresh game each time, so nothing built before is reused.
void BM_BuildMap(benchmark::State& state) {
    const char* map = kMaps[state.range(0)];
    state.SetLabel(map);
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>();
        state.ResumeTiming();
        s->engine.LoadSceneNow(map);
        s->engine.Frame(1.f / 60);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildMap)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

engine::RacingLine* Longest(engine::Engine& e) {
    engine::RacingLine* best = nullptr;
    for (const char* group : {"Map/Routes", "Map/Lanes"}) {
        engine::GameObject* parent = e.FindPath(group);
        if (!parent) continue;
        for (engine::GameObject* o : parent->children())
            if (auto* line = o->GetComponent<engine::RacingLine>(); line && (!best || line->length() > best->length()))
                best = line;
        if (best) break;
    }
    return best;
}

void BM_AutopilotLongestRoute(benchmark::State& state) {
    const char* map = kMaps[state.range(0)];
    Session s;
    s.engine.LoadSceneNow(map);
    engine::RacingLine* line = Longest(s.engine);
    if (!line) {
        state.SkipWithError("no route");
        return;
    }
    // The car starts on the line's first point, facing along it.
    engine::GameObject* start = s.engine.CreateObject("Bench Start");
    engine::Vec3 a = line->PointAt(0), b = line->PointAt(3);
    start->localPosition = a;
    start->localRotation = engine::Quat::AngleAxis(std::atan2(b.x - a.x, b.z - a.z) * 57.2957795f, {0, 1, 0});
    // No mode is stored, so the level spawns no car: the bench's car comes from a Free Drive.
    s.engine.CreateObject("Free Drive")->AddComponent<content::FreeDrive>()->at = start;
    s.engine.Frame(1.f / 60);
    auto* car = s.engine.FindWithTag("Player")->GetComponent<engine::VehicleController>();
    car->SetAutopilot(true, line);
    state.SetLabel(std::string(map) + ", " + line->gameObject()->name() + ", " +
                   std::to_string(static_cast<int>(line->length())) + " m");
    double simulated = 0, real = 0, driven = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 600; ++i) {
            const engine::Vec3 before = car->gameObject()->position();
            s.engine.Frame(1.f / 60);
            driven += engine::Distance(car->gameObject()->position(), before);
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 10;
    }
    state.counters["x_real_time"] = simulated / real;
    state.counters["mean_kmh"] = driven / simulated * 3.6;
}
BENCHMARK(BM_AutopilotLongestRoute)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
