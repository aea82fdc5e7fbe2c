// The engine with whole maps in it: scenes of thousands of static box colliders (first frame
// after building, the three after it, idle frame, the physics bookkeeping of an idle frame,
// teardown), a frame over objects with nothing to do, and dynamic bodies coming and going on
// top of a map.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kPerParent = 100;

// A grid of static boxes, kPerParent under each parent object, as a city's props would be.
std::unique_ptr<engine::Engine> StaticMap(int colliders) {
    auto e = std::make_unique<engine::Engine>();
    engine::physics::Install(*e);
    engine::GameObject* ground = e->CreateObject("Ground");
    ground->localPosition = {0, -0.5f, 0};
    ground->AddComponent<engine::BoxCollider>()->size = {4000, 1, 4000};
    engine::GameObject* block = nullptr;
    for (int i = 0; i < colliders; ++i) {
        if (i % kPerParent == 0) {
            block = e->CreateObject("Block");
            block->localPosition = {static_cast<float>(i / kPerParent % 60) * 30.f - 900, 0,
                                    static_cast<float>(i / kPerParent / 60) * 30.f - 900};
        }
        engine::GameObject* prop = e->CreateObject("Prop", block);
        prop->localPosition = {static_cast<float>(i % 10) * 3.f, 1, static_cast<float>(i % kPerParent / 10) * 3.f};
        prop->AddComponent<engine::BoxCollider>()->size = {1, 2, 1};
    }
    return e;
}

void BM_StaticMapFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = StaticMap(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        e->Frame(kFrame);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
void BM_StaticMapSyncOnly(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = StaticMap(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        engine::physics::World(*e)->SyncNow();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StaticMapSyncOnly)->Arg(4000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticMapFirstFrame)->Arg(4000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

// The three frames after the first: in the second, Bullet moves what stands still into its
// tree of fixed objects.
void BM_StaticMapNextFrames(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = StaticMap(static_cast<int>(state.range(0)));
        e->Frame(kFrame);
        state.ResumeTiming();
        for (int i = 0; i < 3; ++i) e->Frame(kFrame);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StaticMapNextFrames)->Arg(4000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_StaticMapIdleFrame(benchmark::State& state) {
    auto e = StaticMap(static_cast<int>(state.range(0)));
    e->Frame(kFrame);
    for (auto _ : state) e->Frame(kFrame);
}
BENCHMARK(BM_StaticMapIdleFrame)->Arg(4000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMicrosecond);

// Only the world's pick-up of what changed, which is nothing.
void BM_StaticMapIdleBookkeeping(benchmark::State& state) {
    auto e = StaticMap(static_cast<int>(state.range(0)));
    e->Frame(kFrame);
    auto* world = engine::physics::World(*e);
    for (auto _ : state) world->SyncNow();
}
BENCHMARK(BM_StaticMapIdleBookkeeping)->Arg(4000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMicrosecond);

void BM_StaticMapTeardown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = StaticMap(static_cast<int>(state.range(0)));
        e->Frame(kFrame);
        state.ResumeTiming();
        e.reset();
    }
}
BENCHMARK(BM_StaticMapTeardown)->Arg(4000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

class Idle : public engine::Component {
public:
    void Update() override {}
    void LateUpdate() override {}
};

void BM_FrameOverIdleObjects(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < state.range(0); ++i) e.CreateObject("Idle")->AddComponent<Idle>();
    e.Frame(kFrame);
    for (auto _ : state) e.Frame(kFrame);
}
BENCHMARK(BM_FrameOverIdleObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Crates dropped onto a map 50 at a time, 500 in all, then removed 50 at a time: the time
// is per frame that spawns or removes 50.
void BM_SpawnAndRemoveFiftyOnAMap(benchmark::State& state) {
    auto e = StaticMap(16000);
    e->Frame(kFrame);
    std::vector<engine::GameObject*> crates;
    int frames = 0;
    for (auto _ : state) {
        if (crates.size() < 500) {
            for (int i = 0; i < 50; ++i) {
                engine::GameObject* crate = e->CreateObject("Crate");
                crate->localPosition = {static_cast<float>(crates.size() % 25) * 2.f, 5, static_cast<float>(crates.size() / 25) * 2.f};
                crate->AddComponent<engine::BoxCollider>();
                crate->AddComponent<engine::RigidBody>()->mass = 10;
                crates.push_back(crate);
            }
        } else {
            for (engine::GameObject* crate : crates) e->Destroy(crate);
            crates.clear();
        }
        e->Frame(kFrame);
        ++frames;
    }
}
BENCHMARK(BM_SpawnAndRemoveFiftyOnAMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
