#pragma once
// The level benchmarks' common start: a game set up as the program sets it up, on a fresh
// store after its first run, that has entered a level of a driving scene and run its first
// frame (the frame that starts the level and hands the map's colliders to physics).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace bench_support {

struct LevelChoice {
    std::string_view mode;      // the stored "Mode"
    std::string_view levelKey;  // the key its level number is stored under
    int level = 0;
    std::string scene;
};

std::unique_ptr<engine::Engine> StartLevel(const std::string& storeDir, const LevelChoice& choice);

}  // namespace bench_support
