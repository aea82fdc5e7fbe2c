#pragma once
// The drift modes of a driving scene, built from the drift level and spawn point tables: the
// level mode controller with the scene's drift levels (start point, lit marker trail with the
// autopilot's line through it, end volume, chain scorer), the open world's mode controller
// with its spawn points, and the screen that both use. A scene places it as the prefab
// "<Scene> Drift Modes".
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace content {

struct DriftLevelRow {
    std::string scene;
    int level = 0;
    engine::Vec3 start;   // x, 0, z
    float heading = 0;    // degrees; 0 looks along +z
    float radius = 20;
    std::string route;
    float time = 60;
    int pay = 1;
};

struct SpawnRow {
    std::string scene;
    engine::Vec3 at;
    float heading = 0;
};

bool ReadDriftLevelTable(std::vector<DriftLevelRow>& rows, std::string& error);
bool ReadSpawnTable(std::vector<SpawnRow>& rows, std::string& error);

// The centre line of a route and where its markers stand: one at the end of every step but
// the last; `end` is where the last step ends. False with a message for a malformed route.
struct RoutePlan {
    std::vector<engine::Vec3> line;  // a point every 2 m
    std::vector<engine::Vec3> markers;
    std::vector<float> markerHeadings;  // degrees
    engine::Vec3 end;
    float endHeading = 0;
};
bool PlanRoute(const DriftLevelRow& row, RoutePlan& plan, std::string& error);

// Registers "<Scene> Drift Modes" for every scene the tables name.
void AddDriftModes(engine::Engine& engine);

}  // namespace content
