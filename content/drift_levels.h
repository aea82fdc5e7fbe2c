#pragma once
// The drift modes of a driving scene, built from the drift level table over the scene's map:
// the level mode controller with the scene's drift levels (start point, lit marker trail and
// the autopilot's line along a map route, end volume, chain scorer), the open world's mode
// controller with the map's spawn points, and the screen that both use. A scene places it as
// the prefab "<Scene> Drift Modes" after its map ("Map", whose routes and anchors it reads).
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/vehicle/racing_line.h"

namespace content {

struct DriftLevelRow {
    std::string scene;
    int level = 0;
    std::string route;  // Map/Routes/<route>
    int laps = 1;
    int markers = 8;
    float time = 60;
    int pay = 1;
};

bool ReadDriftLevelTable(engine::Assets& assets, std::vector<DriftLevelRow>& rows, std::string& error);

// A level's way along its route: from a start on a straight round `laps` times to the end
// volume just past the start, and on; where the markers stand along it.
struct LevelPlan {
    float start = 0;  // distance along the route where the level starts, on a straight
    std::vector<engine::Vec3> line;
    std::vector<float> markers;  // distances along the route
    float end = 0;
};
LevelPlan PlanLevel(const engine::RacingLine& route, int laps, int markers);

// Registers "<Scene> Drift Modes" for every scene the table names.
void AddDriftModes(engine::Engine& engine);

}  // namespace content
