// The saved-progress store: reads served from memory, one durable write, the same write as a
// whole-file save, and the forty reads of a level start.
//
// Targets: a cached read of a per-car key <= 50 ns; a durable write <= 25 us median and
// <= 100 us p99; a whole-file save >= 100 times slower than that write; forty reads <= 5 us.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/platform.h"
#include "engine/data/assets.h"
#include "engine/store/store_system.h"
#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An engine with a store on the real disk, filled as a first start fills it.
struct BenchGame {
    std::string folder;
    engine::Engine engine;
    engine::StoreSystem* system = nullptr;

    BenchGame() {
        std::string made = engine::MakeTemporaryFolder("store-bench");
        folder = made.empty() ? std::string(".") : made;
        system = engine.AddSystem(std::make_unique<engine::StoreSystem>(engine));
        system->Open(folder + "/progress.db");
        engine.assets().SetRoot(DRIFT_ASSETS_DIR);
        engine::Value column;
        std::string error;
        std::vector<std::string> cars;
        if (engine.assets().TableColumn("cars", "name", column, error))
            for (auto& item : column.items()) cars.push_back(item.AsString());
        game::InitialiseFirstRun(game::ProgressStore::Of(engine), 1920, 1080, cars);
    }
    ~BenchGame() {
        system->store().Close();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    engine::KeyValueStore& store() { return system->store(); }
};

BenchGame& Game() {
    static BenchGame game;
    return game;
}

// Medians of the two ways to save one change, for the ratio printed at the end.
double writeMedianUs = 0;
double wholeFileMedianUs = 0;

void ReportPercentiles(benchmark::State& state, std::vector<double>& us, double* median) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
    if (median) *median = at(0.50);
}

void BM_ReadIntCached(benchmark::State& state) {
    auto& store = game::ProgressStore::Of(Game().engine);
    const std::string key = game::CarKey("Car_20", game::suffix::Cl);
    for (auto _ : state) benchmark::DoNotOptimize(store.ReadInt(key));
}
BENCHMARK(BM_ReadIntCached);

void BM_ReadFloatCached(benchmark::State& state) {
    auto& store = game::ProgressStore::Of(Game().engine);
    const std::string key = game::CarKey("Car_20", game::suffix::Red);
    for (auto _ : state) benchmark::DoNotOptimize(store.ReadFloat(key));
}
BENCHMARK(BM_ReadFloatCached);

void BM_ReadTextCached(benchmark::State& state) {
    auto& store = game::ProgressStore::Of(Game().engine);
    const std::string key = game::CarKey("Car_20", game::suffix::Pelak);
    for (auto _ : state) benchmark::DoNotOptimize(store.ReadText(key));
}
BENCHMARK(BM_ReadTextCached);

// As a script reads it: the store found through the engine, the key built from the car's name.
void BM_ReadFloatAsAScriptDoes(benchmark::State& state) {
    engine::Engine& engine = Game().engine;
    const std::string object = "Car_20(Clone)";
    for (auto _ : state)
        benchmark::DoNotOptimize(
            game::ProgressStore::Of(engine).ReadFloat(game::CarKey(game::CarName(object), game::suffix::Motor)));
}
BENCHMARK(BM_ReadFloatAsAScriptDoes);

// The reads of a level start for the spawned car, each with its key built.
void BM_FortyReadsOfOneCar(benchmark::State& state) {
    engine::Engine& engine = Game().engine;
    using namespace game::suffix;
    const std::string_view floats[] = {Red,   Green, Blue, GlassRed, GlassGreen, GlassBlue, Motor, Break,
                                       Fuel,  Nitro, FSus, RSus,     degress,    Shadow_R,  Shadow_G, Shadow_B,
                                       Red,   Green, Blue, GlassRed, GlassGreen, GlassBlue, Motor, Break,
                                       Fuel,  Nitro, FSus, RSus,     degress,    Fuel_Show, Fuel};
    const std::string_view ints[] = {Cl, Shadow, Owned, Cl, Shadow, Owned};
    const std::string_view texts[] = {Wh, sp, Pelak};
    static_assert(std::size(floats) + std::size(ints) + std::size(texts) == 40);
    const std::string object = "Car_20(Clone)";
    for (auto _ : state) {
        game::ProgressStore& store = game::ProgressStore::Of(engine);
        std::string car = game::CarName(object);
        for (auto s : floats) benchmark::DoNotOptimize(store.ReadFloat(game::CarKey(car, s)));
        for (auto s : ints) benchmark::DoNotOptimize(store.ReadInt(game::CarKey(car, s)));
        for (auto s : texts) benchmark::DoNotOptimize(store.ReadText(game::CarKey(car, s)));
    }
}
BENCHMARK(BM_FortyReadsOfOneCar);

// One change saved so that it survives the game being killed: one upsert, one WAL append.
void BM_DurableWrite(benchmark::State& state) {
    engine::KeyValueStore& store = Game().store();
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    int money = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        bool saved = store.WriteInt("Money", ++money);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        benchmark::DoNotOptimize(saved);
        if (us.size() % 1000 == 0) {
            // A scene load folds the log in; it is no part of a write.
            state.PauseTiming();
            store.Checkpoint();
            state.ResumeTiming();
        }
    }
    if (!store.saving()) state.SkipWithError("the store stopped saving");
    ReportPercentiles(state, us, &writeMedianUs);
}
BENCHMARK(BM_DurableWrite)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same change saved the other way: every key rewritten to a new file, fsync, rename.
void BM_WholeFileSave(benchmark::State& state) {
    BenchGame& game = Game();
    const std::string target = game.folder + "/progress.save";
    const std::string draft = target + ".tmp";
    std::vector<engine::StoreEntry> entries = game.store().Entries();
    auto money = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.key == "Money"; });
    std::vector<double> us;
    for (auto _ : state) {
        auto start = Clock::now();
        ++money->value.i;
        std::string bytes;
        for (auto& e : entries) {
            bytes += e.key;
            bytes += '\0';
            bytes += static_cast<char>(e.value.kind);
            switch (e.value.kind) {
                case engine::StoreKind::Int: bytes.append(reinterpret_cast<const char*>(&e.value.i), 4); break;
                case engine::StoreKind::Float: bytes.append(reinterpret_cast<const char*>(&e.value.f), 4); break;
                case engine::StoreKind::Text: bytes += e.value.text; bytes += '\0'; break;
            }
        }
        int fd = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
        if (fd >= 0) close(fd);
        ok = ok && std::rename(draft.c_str(), target.c_str()) == 0;
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (!ok) state.SkipWithError("the whole-file save failed");
    }
    state.counters["keys"] = static_cast<double>(entries.size());
    ReportPercentiles(state, us, &wholeFileMedianUs);
}
BENCHMARK(BM_WholeFileSave)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (writeMedianUs > 0 && wholeFileMedianUs > 0)
        std::printf("whole-file save / durable write (medians): %.1f us / %.1f us = %.0fx\n", wholeFileMedianUs,
                    writeMedianUs, wholeFileMedianUs / writeMedianUs);
    return 0;
}
