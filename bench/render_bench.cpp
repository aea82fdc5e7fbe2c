// Frames of the window front-end, drawn offscreen at 1280 x 720 on this machine's GL (the
// software rasteriser on a machine without a GPU): the main menu, and a driving scene (the
// shipped "Test Track" when there is one, else the sample track the render tests draw).
// Reports frames per second and, per frame, the renderer's and the canvas's time: wall time
// (including waits for the GL) and the CPU time of the calling thread.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/desktop/frontend.h"
#include "app/game_setup.h"
#include "engine/data/prefab_library.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "tests/render/sample_track.h"

namespace {

struct Session {
    engine::Engine engine;
    std::unique_ptr<desktop::Frontend> window;
    std::string storeDir;

    Session() {
        storeDir = (std::filesystem::temp_directory_path() / ("drift-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(storeDir);
        std::string message;
        app::SetUpGame(engine, {DRIFT_ASSETS_DIR, storeDir + "/progress.db"}, message);
    }
    ~Session() {
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(storeDir, ec);
    }
    bool Open(benchmark::State& state) {
        desktop::WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.windowed = true;
        options.vsync = false;
        window = std::make_unique<desktop::Frontend>(engine, options);
        std::string error;
        if (window->Open(error)) return true;
        state.SkipWithError(error.c_str());
        return false;
    }
};

void Measure(benchmark::State& state, Session& s) {
    for (int i = 0; i < 10; ++i) {
        s.window->Step(1.f / 60);
        s.window->Draw();
        s.window->Show();
    }
    s.window->Finish();
    double renderer = 0, rendererCpu = 0, ui = 0, uiCpu = 0;
    for (auto _ : state) {
        s.window->HandleEvents();
        s.window->Step(1.f / 60);
        s.window->Draw();
        s.window->Show();
        s.window->Finish();
        const desktop::FrameTimes& t = s.window->times();
        renderer += t.rendererMs;
        rendererCpu += t.rendererCpuMs;
        ui += t.uiMs;
        uiCpu += t.uiCpuMs;
    }
    double n = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["renderer_ms"] = renderer / n;
    state.counters["renderer_cpu_ms"] = rendererCpu / n;
    state.counters["ui_ms"] = ui / n;
    state.counters["ui_cpu_ms"] = uiCpu / n;
    state.counters["shapes"] = s.window->renderStats().drawn;
    state.counters["triangles"] = s.window->renderStats().triangles;
}

void BM_MainMenuFrame(benchmark::State& state) {
    Session s;
    if (!s.Open(state)) return;
    s.engine.LoadSceneNow(app::kMenuScene);
    Measure(state, s);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_TestTrackFrame(benchmark::State& state) {
    Session s;
    if (!s.Open(state)) return;
    if (s.engine.HasScene("Test Track")) {
        s.engine.LoadSceneNow("Test Track");
        state.SetLabel("Test Track");
    } else {
        render_test::BuildSampleTrack(s.engine);
        state.SetLabel("sample track");
    }
    Measure(state, s);
}
BENCHMARK(BM_TestTrackFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// A drift level at 1280 x 720 with the level's screen over it (money, speedometer, minimap,
// controls): "City Same" in drift mode once it ships, until then the Test Track with the level's
// prefab placed on it.
void BM_DriftLevelFrame(benchmark::State& state) {
    Session s;
    if (!s.Open(state)) return;
    s.engine.LoadSceneNow(app::kMenuScene);
    s.window->Step(1.f / 60);  // the menu's first run fills the store
    auto& store = game::ProgressStore::Of(s.engine);
    store.WriteText(game::key::Mode, "DriftMode");
    store.WriteInt(game::key::DriftLevels, 0);
    if (s.engine.HasScene("City Same")) {
        s.engine.LoadSceneNow("City Same");
        state.SetLabel("City Same, drift level 0");
    } else {
        s.engine.LoadSceneNow("Test Track");
        std::string error;
        if (!engine::PrefabLibrary::Instance().Build(s.engine, "GameMenu", nullptr, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetLabel("Test Track with the level screen");
    }
    Measure(state, s);
}
BENCHMARK(BM_DriftLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Each driving map at street level behind the car at its first spawn point, shadows on.
void BM_MapStreetFrame(benchmark::State& state) {
    const char* maps[] = {"City Same", "DockYard", "Jungle"};
    const char* map = maps[state.range(0)];
    Session s;
    if (!s.Open(state)) return;
    s.engine.LoadSceneNow(map);
    state.SetLabel(map);
    Measure(state, s);
}
BENCHMARK(BM_MapStreetFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    app::RegisterAllComponents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
