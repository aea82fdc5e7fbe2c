#pragma once
// The race levels of a driving scene, built from the race level table over the scene's map:
// per level an object tagged "Level" with the player's start at the back of a grid on a straight
// of its route, the opponents ahead of it, brake zones before the tight bends, and the finish
// with its result panel; and the race screen that the level mode controller counts down on.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game { class RacingMode; }

namespace content {

struct RaceLevelRow {
    std::string scene;
    int level = 0;
    std::string route;  // Map/Routes/<route>
    std::vector<std::string> opponents;
    float pace = 7;
    std::vector<int> rewards;  // shown for places 1, 2 and 3
};

bool ReadRaceLevelTable(engine::Assets& assets, std::vector<RaceLevelRow>& rows, std::string& error);

// Builds the scene's race levels under `parent` and lists them in the mode controller's
// `Levels`. `openWorld` is the open world's mode controller object and `driftHud` the drift
// modes' screen, which the finish's way back to free driving shows and hides.
bool AddRaceLevels(engine::Engine& engine, const std::string& scene, engine::GameObject& map, engine::GameObject& parent,
                   game::RacingMode& racing, engine::GameObject* openWorld, engine::GameObject* driftHud,
                   std::string& error);

}  // namespace content
