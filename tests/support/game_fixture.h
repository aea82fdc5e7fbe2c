#pragma once
// An engine set up as the game, with a store in a fresh folder of its own.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "game/core/progress_store.h"
#include "tests/support/test_scene.h"

namespace testing_support {

struct Game {
    Game();
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    game::ProgressStore& store() { return game::ProgressStore::Of(*engine); }
    // Runs frames until `scene` has started; returns the real seconds it took, or -1.
    double RunUntilScene(const std::string& scene, double limitSeconds = 120, float frameDt = 1.f / 60.f);
};

}  // namespace testing_support
