/*
 * Runs the GoogleTest suite once component registration is done.
 */
#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/register_engine.h"
#include "game/register_game.h"
#include "tests/support/probe.h"

int main(int argc, char** argv) {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    testing_support::RegisterTestComponents();
    ::testing::InitGoogleTest(&argc, argv);
    // The suite's result becomes the exit code, nonzero on failure.
    return RUN_ALL_TESTS();
}
