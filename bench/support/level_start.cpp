/*
 * Saves the chosen mode and level number in the store before loading the scene, so both are there
 * when its first frame runs.
 */
#include "bench/support/level_start.h"

#include "app/game_setup.h"
#include "game/core/first_run.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace bench_support {

std::unique_ptr<engine::Engine> StartLevel(const std::string& storeDir, const LevelChoice& choice) {
    auto e = std::make_unique<engine::Engine>();
    std::string message;
    app::SetUpGame(*e, {DRIFT_ASSETS_DIR, storeDir + "/progress.db"}, message);
    auto& store = game::ProgressStore::Of(*e);
    // Comes before the two writes below, so nothing it stores can replace the choice.
    game::InitialiseFirstRun(store, 1920, 1080, {"Zerar", "Car_20"});
    store.WriteText(game::key::Mode, choice.mode);
    store.WriteInt(choice.levelKey, choice.level);
    e->LoadSceneNow(choice.scene);
    // The race benchmark's frame count starts at 1 to include this frame.
    e->Frame(1.f / 60);
    return e;
}

}  // namespace bench_support
