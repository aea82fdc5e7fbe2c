#pragma once
// Small helpers for tests that build scenes in code or from a JSON text.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/value.h"

namespace testing_support {

// Builds a scene from JSON text into the engine (objects replace nothing); fails the test on error.
void BuildSceneFromText(engine::Engine& engine, const std::string& json);
// The error message a broken scene text produces ("" when it loads).
std::string SceneError(engine::Engine& engine, const std::string& json);
// Runs frames of 1/60 s for `seconds` of real time.
void RunFor(engine::Engine& engine, float seconds, float frameDt = 1.f / 60.f);
// A fresh empty folder under the system's temporary folder, removed by the destructor.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string File(const std::string& name) const { return path + "/" + name; }
};

}  // namespace testing_support
