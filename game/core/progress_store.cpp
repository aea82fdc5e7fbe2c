#include "game/core/progress_store.h"

#include <memory>

#include "engine/store/store_system.h"

namespace game {

namespace {

// Scripts reach the store on almost every line; a lookup among the engine's systems on each
// read would cost more than the read. Main loop only, like the store.
ProgressStore* cachedStore = nullptr;
engine::Engine* cachedEngine = nullptr;

}  // namespace

ProgressStore::~ProgressStore() {
    if (cachedStore != this) return;
    cachedStore = nullptr;
    cachedEngine = nullptr;
}

ProgressStore& ProgressStore::Of(engine::Engine& engine) {
    if (cachedStore && cachedEngine == &engine) return *cachedStore;
    auto* view = engine.GetSystem<ProgressStore>();
    if (!view) {
        auto* system = engine.GetSystem<engine::StoreSystem>();
        if (!system) {
            system = engine.AddSystem(std::make_unique<engine::StoreSystem>(engine));
            engine.log().Write("saved progress: no store file; progress is kept in memory only");
        }
        view = engine.AddSystem(std::make_unique<ProgressStore>(system->store()));
    }
    cachedStore = view;
    cachedEngine = &engine;
    return *view;
}

}  // namespace game
