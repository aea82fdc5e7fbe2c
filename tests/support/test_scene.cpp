/*
 * Builds scenes from JSON text, steps the engine through them and manages temporary folders.
 */
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/platform.h"
#include "engine/data/json.h"
#include "engine/data/scene_loader.h"
#include "tests/support/probe.h"

namespace testing_support {

std::string SceneError(engine::Engine& engine, const std::string& json) {
    RegisterTestComponents(engine);
    engine::Value doc;
    std::string error;
    if (!engine::ParseJson(json, doc, error)) return "test.json: " + error;
    if (!engine::BuildScene(engine, doc, "test.json", error)) return error;
    return "";
}

void BuildSceneFromText(engine::Engine& engine, const std::string& json) {
    std::string error = SceneError(engine, json);
    // Ends only this function on failure; the calling test carries on.
    ASSERT_EQ(error, "");
}

void RunFor(engine::Engine& engine, float seconds, float frameDt) {
    // Rounding absorbs float error in the quotient, so 1 s at 1/60 runs 60 frames.
    long frames = std::lround(seconds / frameDt);
    for (long i = 0; i < frames; ++i) engine.Frame(frameDt);
}

TempDir::TempDir() : path(engine::MakeTemporaryFolder("drift-test")) {}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

}  // namespace testing_support
