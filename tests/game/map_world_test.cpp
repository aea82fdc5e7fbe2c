// What must hold on every shipped map: routes lie on roads, anchors on the ground, the
// autopilot drives every route to its end on the road, and grass holds a tyre less than
// asphalt.
#include <gtest/gtest.h>

#include "content/free_drive.h"
#include "content/map_data.h"
#include "content/map_world.h"
#include "engine/data/assets.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/racing_line.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/wheel_collider.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Vec3;

const char* const kDrivingScenes[] = {"City Same", "DockYard", "Jungle"};

struct MapRoute {
    std::string map, route;
};

std::vector<MapRoute> AllRoutes() {
    std::vector<MapRoute> out;
    for (const char* map : kDrivingScenes) {
        content::MapData data;
        content::BuiltMap built;
        std::string error;
        engine::Assets assets(DRIFT_ASSETS_DIR);
        if (!content::LoadMap(assets, map, data, error) || !content::BuildMap(data, built, error)) {
            ADD_FAILURE() << error;
            continue;
        }
        for (const auto& r : built.routes) out.push_back({map, r.name});
    }
    return out;
}

engine::GameObject* PlayerCar(engine::Engine& e) { return e.FindWithTag("Player"); }

// A map scene on its own, started, with its car at `anchor`.
void StartAt(testing_support::Game& game, const std::string& map, const std::string& anchor) {
    game.engine->LoadSceneNow(map);
    // No mode is stored, so the level spawns no car: the map's car comes from a Free Drive.
    auto* drive = game.engine->CreateObject("Free Drive")->AddComponent<content::FreeDrive>();
    engine::GameObject* spot = game.engine->FindPath("Map/Anchors/" + anchor);
    ASSERT_NE(spot, nullptr) << anchor;
    drive->at = spot;
    game.engine->Frame(1.f / 60.f);
    ASSERT_NE(PlayerCar(*game.engine), nullptr);
}

class MapsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MapsTest, RoutesLieOnRoadsAndAnchorsOnTheGround) {
    testing_support::Game game;
    game.engine->LoadSceneNow(GetParam());
    ASSERT_EQ(game.engine->sceneName(), GetParam());
    auto* world = engine::physics::World(*game.engine);
    world->SyncNow();
    auto down = [&](Vec3 p, engine::RaycastHit& hit) { return world->Raycast(p + Vec3{0, 40, 0}, {0, -1, 0}, 80, hit); };
    int routes = 0;
    for (auto* line : game.engine->FindObjectsOfType<engine::RacingLine>()) {
        if (line->gameObject()->parent()->name() != "Routes") continue;
        ++routes;
        for (Vec3 p : line->points) {
            engine::RaycastHit hit;
            ASSERT_TRUE(down(p, hit)) << line->gameObject()->name() << " at " << p.x << ", " << p.z;
            EXPECT_TRUE(content::IsRoadSurface(hit.surface))
                << line->gameObject()->name() << " at " << p.x << ", " << p.z << " is on surface " << hit.surface;
        }
    }
    // Jungle is for free driving only: its levels' routes are in the other two maps.
    if (std::string(GetParam()) != "Jungle") {
        EXPECT_GT(routes, 0);
    }
    engine::GameObject* anchors = game.engine->FindPath("Map/Anchors");
    ASSERT_NE(anchors, nullptr);
    for (engine::GameObject* a : anchors->children()) {
        engine::RaycastHit hit;
        ASSERT_TRUE(down(a->position(), hit)) << a->name();
        // Where roads meet, the one drawn on top may lie a little above the anchor's own.
        EXPECT_NEAR(hit.point.y, a->position().y, 0.15f) << a->name();
    }
    for (int i = 0; i < 5; ++i) EXPECT_NE(game.engine->FindPath("Map/Anchors/Spawn" + std::to_string(i)), nullptr);
}

TEST_P(MapsTest, GrassHoldsATyreLessThanTheRoad) {
    testing_support::Game game;
    game.engine->LoadSceneNow(GetParam());
    auto* world = engine::physics::World(*game.engine);
    world->SyncNow();
    engine::RaycastHit road, off;
    Vec3 spawn = game.engine->FindPath("Map/Anchors/Spawn0")->position();
    ASSERT_TRUE(world->Raycast(spawn + Vec3{0, 5, 0}, {0, -1, 0}, 20, road));
    EXPECT_TRUE(content::IsRoadSurface(road.surface));
    EXPECT_FLOAT_EQ(road.grip, content::kSurfaceInfo[road.surface].grip);
    // Somewhere well off every road: the map's corner.
    content::MapData data;
    std::string error;
    ASSERT_TRUE(content::LoadMap(engine::Assets(DRIFT_ASSETS_DIR), GetParam(), data, error)) << error;
    float corner = data.size / 2 - 5;
    ASSERT_TRUE(world->Raycast({-corner, 200, -corner}, {0, -1, 0}, 400, off));
    EXPECT_FALSE(content::IsRoadSurface(off.surface));
    EXPECT_LT(off.grip, road.grip);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapsTest, ::testing::ValuesIn(kDrivingScenes),
                         [](const auto& info) { return std::string(info.param).substr(0, 4) == "City" ? std::string("CitySame") : std::string(info.param); });

class RouteTest : public ::testing::TestWithParam<MapRoute> {};

// The autopilot drives the route from its start to its end (a full lap for a loop) without
// getting stuck, with all four wheels on the road in at least 97 % of its frames.
TEST_P(RouteTest, TheAutopilotDrivesItOnTheRoad) {
    const MapRoute& r = GetParam();
    testing_support::Game game;
    StartAt(game, r.map, r.route + " Start");
    engine::Engine& e = *game.engine;
    auto* line = dynamic_cast<engine::RacingLine*>(e.FindPath("Map/Routes/" + r.route)->GetComponent<engine::RacingLine>());
    ASSERT_NE(line, nullptr);
    engine::GameObject* car = PlayerCar(e);
    auto* controller = car->GetComponent<engine::VehicleController>();
    controller->SetAutopilot(true, line);
    auto wheels = car->GetComponentsInChildren<engine::WheelCollider>();
    ASSERT_EQ(wheels.size(), 4u);

    const float dt = 1.f / 60.f, length = line->length();
    float covered = 0, at = line->Project(car->position(), 0, 20), slow = 0, t = 0;
    int frames = 0, onRoad = 0;
    const float limit = length / 4.f + 60;  // no slower than 4 m/s on average
    while (covered < length - 5 && t < limit) {
        e.Frame(dt);
        t += dt;
        float now = line->Project(car->position(), at, 30);
        float step = now - at;
        if (line->loop && step < -length / 2) step += length;
        if (line->loop && step > length / 2) step -= length;
        covered += step;
        at = now;
        ++frames;
        // A wheel lifted for a moment in a slide is not off the road; one touching grass is.
        bool all = true;
        for (auto* w : wheels) {
            engine::WheelHit hit;
            all = all && (!w->GetGroundHit(hit) || content::IsRoadSurface(hit.surface));
        }
        onRoad += all ? 1 : 0;
        float speed = std::fabs(controller->speed) / 3.6f;
        slow = speed < 1 ? slow + dt : 0;
        if (t > 3) {
            ASSERT_LT(slow, 3.f) << r.map << " " << r.route << ": stuck at " << car->position().x << ", "
                                 << car->position().z << " after " << covered << " of " << length << " m";
        }
    }
    EXPECT_GE(covered, length - 5) << r.map << " " << r.route << ": " << covered << " of " << length << " m in " << t << " s";
    EXPECT_GE(static_cast<double>(onRoad) / frames, 0.97) << r.map << " " << r.route;
}

INSTANTIATE_TEST_SUITE_P(Shipped, RouteTest, ::testing::ValuesIn(AllRoutes()), [](const auto& info) {
    std::string name = info.param.map + "_" + info.param.route;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
