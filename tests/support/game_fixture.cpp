/*
 * Sets up the game on a store inside the fixture's own folder; a setup that isn't Ready is
 * reported as a test failure, but construction goes on.
 */
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

#include "app/game_setup.h"

namespace testing_support {

Game::Game() : engine(std::make_unique<engine::Engine>()) {
    app::GameSetup setup{DRIFT_ASSETS_DIR, dir.File("progress.db")};
    std::string message;
    EXPECT_EQ(app::SetUpGame(*engine, setup, message), app::SetupResult::Ready) << message;
}

double Game::RunUntilScene(const std::string& scene, double limitSeconds, float frameDt) {
    double elapsed = 0;
    while (elapsed < limitSeconds) {
        if (engine->sceneName() == scene && engine->sceneStarted()) return elapsed;
        engine->Frame(frameDt);
        // Sums frame steps, not wall-clock time; an already started scene returns 0.
        elapsed += frameDt;
    }
    return -1;
}

}  // namespace testing_support
