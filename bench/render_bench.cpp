// Frames of the window front-end, drawn offscreen at 1280 x 720 on this machine's GL (the
// software rasteriser on a machine without a GPU): the main menu, and a driving scene (the
// shipped "Test Track" when there is one, else the sample track the render tests draw).
// Reports frames per second and, per frame, the renderer's and the canvas's time: wall time
// (including waits for the GL) and the CPU time of the calling thread.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/desktop/frontend.h"
#include "app/game_setup.h"
#include "content/car_builder.h"
#include "content/free_drive.h"
#include "engine/data/prefab_library.h"
#include "engine/render/camera.h"
#include "engine/render/ground_marks.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/smoke.h"
#include "engine/vehicle/vehicle_controller.h"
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
    bool Open(benchmark::State& state, float renderScale = 1) {
        desktop::WindowOptions options;
        options.renderScale = renderScale;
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
    // Through the menu's first run (it fills the store), then the level's mode and number as
    // the menu stores them; the level scene is loaded by the caller.
    void ChooseLevel(std::string_view mode, std::string_view levelKey, int level) {
        engine.LoadSceneNow(app::kMenuScene);
        window->Step(1.f / 60);
        auto& store = game::ProgressStore::Of(engine);
        store.WriteText(game::key::Mode, mode);
        store.WriteInt(levelKey, level);
    }
};

double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

void Measure(benchmark::State& state, Session& s, int warmUp = 10) {
    for (int i = 0; i < warmUp; ++i) {
        s.window->Step(1.f / 60);
        s.window->Draw();
        s.window->Show();
    }
    s.window->Finish();
    double renderer = 0, rendererCpu = 0, ui = 0, uiCpu = 0;
    const double processCpu0 = ProcessCpuMs();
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
    // Every thread's time, the software GL's rasteriser threads included: the frame's whole
    // work, which a machine busy with other programs inflates far less than the wall time.
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - processCpu0) / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["renderer_ms"] = renderer / n;
    state.counters["renderer_cpu_ms"] = rendererCpu / n;
    state.counters["ui_ms"] = ui / n;
    state.counters["ui_cpu_ms"] = uiCpu / n;
    state.counters["shapes"] = s.window->renderStats().drawn;
    state.counters["triangles"] = s.window->renderStats().triangles;
    state.counters["render_scale"] = s.window->times().renderScale;
}

// The test track with the car in mid-drift: smoke and skid marks filled to their caps
// behind it, the picture frozen there (range(0) 1) or the same view without them (0).
void BM_TestTrackDrift(benchmark::State& state) {
    Session s;
    if (!s.Open(state)) return;
    s.engine.LoadSceneNow("Test Track");
    for (int i = 0; i < 60; ++i) s.window->Step(1.f / 60);
    engine::GameObject* car = s.engine.FindWithTag("Player");
    if (!car) return state.SkipWithError("no car on the test track");
    engine::Smoke& smoke = engine::Smoke::Of(s.engine);
    engine::GroundMarks& marks = engine::GroundMarks::Of(s.engine);
    const engine::Vec3 at = car->position(), back = car->forward() * -1.f, side = car->right();
    for (int i = 0; i < smoke.capacity; ++i) {
        float t = float(i) / float(smoke.capacity);
        smoke.Emit(at + back * (1 + 9 * t) + side * (std::sin(t * 20) * 1.5f) + engine::Vec3{0, 0.3f, 0}, {}, 0.5f,
                   3, 0.5f);
    }
    for (int i = 0; i < marks.capacity; ++i) {
        float z = float(i % 200) * 0.3f, x = float(i / 200) * 0.5f - 1;
        engine::Vec3 a = at + back * z + side * x + engine::Vec3{0, -0.8f, 0};
        marks.Lay(a - side * 0.11f, a + side * 0.11f, a + side * 0.11f + back * 0.3f, a - side * 0.11f + back * 0.3f, 0.7f);
    }
    // Let the puffs grow to mid-life, then hold everything still.
    for (int i = 0; i < 60; ++i) s.window->Step(1.f / 60);
    s.engine.SetTimeScale(0);
    smoke.SetEnabled(state.range(0) != 0);
    marks.SetEnabled(state.range(0) != 0);
    state.SetLabel(state.range(0) ? "with smoke and marks at their caps" : "the same view without them");
    Measure(state, s);
    state.counters["puffs"] = double(smoke.puffs().size());
    state.counters["marks"] = double(marks.marks().size());
}
BENCHMARK(BM_TestTrackDrift)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Ten cars of the table side by side in front of the camera, wheels and all.
void BM_TenCarsFrame(benchmark::State& state) {
    Session s;
    if (!s.Open(state)) return;
    s.engine.LoadSceneNow("Test Track");
    std::vector<content::CarModel> cars;
    std::string error;
    if (!content::ReadCarTable(s.engine.assets(), cars, error)) return state.SkipWithError(error.c_str());
    engine::GameObject* player = s.engine.FindWithTag("Player");
    if (!player) return state.SkipWithError("no car on the test track");
    const engine::Vec3 at = player->position(), ahead = player->forward(), side = player->right();
    for (int i = 0; i < 9; ++i) {
        engine::GameObject* car = content::BuildCar(s.engine, cars[size_t(i) % cars.size()], content::CarRole::Racer);
        float row = float(i / 3) * 7 + 7, col = float(i % 3 - 1) * 3.5f;
        car->localPosition = at + ahead * row + side * col;
        car->localRotation = player->rotation();
    }
    for (int i = 0; i < 30; ++i) s.window->Step(1.f / 60);
    s.engine.SetTimeScale(0);
    Measure(state, s);
}
BENCHMARK(BM_TenCarsFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The test track with the render scale left to itself, after it has had time to settle;
// run pinned to two cores (taskset -c 0,1) for the small machine's figure.
void BM_TestTrackAutoScale(benchmark::State& state) {
    Session s;
    if (!s.Open(state, 0)) return;
    s.engine.LoadSceneNow("Test Track");
    Measure(state, s, 600);
}
BENCHMARK(BM_TestTrackAutoScale)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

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
    s.ChooseLevel("DriftMode", game::key::DriftLevels, 0);
    if (s.engine.HasScene("City Same")) {
        s.engine.LoadSceneNow("City Same");
        state.SetLabel("City Same, drift level 0");
    } else {
        s.engine.LoadSceneNow("Test Track");
        std::string error;
        if (!s.engine.prefabs().Build(s.engine, "GameMenu", nullptr, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetLabel("Test Track with the level screen");
    }
    Measure(state, s);
}
BENCHMARK(BM_DriftLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// A race start at 1280 x 720 with the race's screen: "City Same" race level 0 in the
// countdown, its grid filled to six cars (the player, the level's three opponents and two
// more beside them), effects on, the picture held a second into the countdown.
void BM_RaceStartFrame(benchmark::State& state) {
    Session s;
    if (!s.Open(state)) return;
    s.ChooseLevel("RacingMode", game::key::RacingLevel, 0);
    s.engine.LoadSceneNow("City Same");
    s.window->Step(1.f / 60);
    engine::GameObject* player = s.engine.FindWithTag("Player");
    std::vector<engine::GameObject*> racers = s.engine.FindGameObjectsWithTag("Racer");
    if (!player || racers.empty()) return state.SkipWithError("no race grid on City Same");
    const char* extra[] = {"Car_5", "Car_6"};
    const engine::Vec3 ahead = player->forward() * 6.f, side = player->right() * 2.8f;
    for (int i = 0; i < 2; ++i) {
        std::string error;
        engine::GameObject* car =
            s.engine.prefabs().Build(s.engine, std::string(extra[i]) + " Racer", racers.front()->parent(), error);
        if (!car) return state.SkipWithError(error.c_str());
        car->localPosition = player->position() + ahead + side * (i == 0 ? -1.f : 1.f);
        car->localRotation = player->rotation();
    }
    for (int i = 0; i < 60; ++i) s.window->Step(1.f / 60);
    s.engine.SetTimeScale(0);
    state.SetLabel("City Same, race level 0, six cars");
    Measure(state, s);
    state.counters["cars"] = double(s.engine.FindGameObjectsWithTag("Racer").size() + 1);
}
BENCHMARK(BM_RaceStartFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Each driving map at street level behind the car at its first spawn point, shadows on.
void BM_MapStreetFrame(benchmark::State& state) {
    const char* maps[] = {"City Same", "DockYard", "Jungle"};
    const char* map = maps[state.range(0)];
    Session s;
    if (!s.Open(state)) return;
    s.engine.LoadSceneNow(map);
    // No mode is stored, so the map spawns no car: a Free Drive puts one at the first spawn.
    s.engine.CreateObject("Free Drive")->AddComponent<content::FreeDrive>()->at = s.engine.FindPath("Map/Anchors/Spawn0");
    for (int i = 0; i < 30; ++i) s.window->Step(1.f / 60);
    if (!s.engine.FindWithTag("Player")) return state.SkipWithError("no car at the map's first spawn");
    state.SetLabel(map);
    Measure(state, s);
}
BENCHMARK(BM_MapStreetFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The garage at 1280 x 720: the showroom's stage with the chosen car and its panels.
void BM_GarageFrame(benchmark::State& state) {
    Session s;
    if (!s.Open(state)) return;
    s.engine.LoadSceneNow(app::kMenuScene);
    s.window->Step(1.f / 60);  // the menu's first run fills the store
    s.engine.LoadSceneNow("Garage");
    Measure(state, s);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
