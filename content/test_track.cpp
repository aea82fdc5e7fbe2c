#include "content/test_track.h"

#include <cmath>

#include "content/car_builder.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trigger_counter.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/minimap.h"
#include "engine/vehicle/chassis.h"
#include "engine/vehicle/racing_line.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_recovery.h"
#include "game/core/car_tags.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kHalfX = 55, kHalfZ = 35, kCorner = 16;  // the loop: a rounded rectangle
constexpr float kRoadWidth = 11;
constexpr const char* kCar = "Zerar";
constexpr const char* kLevelPrefab = "GameMenu";
constexpr float kWorldHalf = 200;  // the ground's half width: a wall stands at its edge
constexpr float kTrackNitro = 200;  // ten seconds of boost, so shift does something here
constexpr float kPi = 3.14159265f;

// The loop's centre line from the middle of the south straight, anticlockwise seen from
// above, a point every few metres; corner arcs are split into `arcSteps` pieces.
std::vector<Vec3> LoopPoints(int arcSteps, float straightStep) {
    std::vector<Vec3> out;
    const float sx = kHalfX - kCorner, sz = kHalfZ - kCorner;
    auto straight = [&](Vec3 a, Vec3 b) {
        int n = std::max(1, static_cast<int>(std::round(engine::Distance(a, b) / straightStep)));
        for (int i = 0; i < n; ++i) out.push_back(a + (b - a) * (static_cast<float>(i) / n));
    };
    auto arc = [&](float cx, float cz, float from) {
        for (int i = 0; i < arcSteps; ++i) {
            float t = from + 0.5f * kPi * static_cast<float>(i) / arcSteps;
            out.push_back({cx + kCorner * std::cos(t), 0, cz + kCorner * std::sin(t)});
        }
    };
    straight({0, 0, -kHalfZ}, {sx, 0, -kHalfZ});
    arc(sx, -sz, -0.5f * kPi);
    straight({kHalfX, 0, -sz}, {kHalfX, 0, sz});
    arc(sx, sz, 0);
    straight({sx, 0, kHalfZ}, {-sx, 0, kHalfZ});
    arc(-sx, sz, 0.5f * kPi);
    straight({-kHalfX, 0, sz}, {-kHalfX, 0, -sz});
    arc(-sx, -sz, kPi);
    straight({-sx, 0, -kHalfZ}, {0, 0, -kHalfZ});
    return out;
}

class TrackMaker {
public:
    explicit TrackMaker(engine::Engine& e) : e_(e) {}

    bool Build(std::string& error) {
        // The level's controller and screen come first, as in every driving scene: money,
        // speedometer, minimap, on-screen controls and the pause menu with its way out. An
        // engine without the game's prefabs (the engine's own tests) drives the bare track.
        auto& library = e_.prefabs();
        if (library.Has(kLevelPrefab) && !library.Build(e_, kLevelPrefab, nullptr, error)) return false;
        Ground();
        Walls();
        Road();
        Line();
        Recovery();
        Ramp();
        Boxes();
        Gate();
        Light();
        Camera();
        return Car(error);
    }

private:
    GameObject* Shape(const std::string& name, GameObject* parent, Vec3 at, engine::PrimitiveMesh mesh, Vec3 size,
                      engine::Color color, const char* texture = "") {
        GameObject* o = e_.CreateObject(name, parent);
        o->localPosition = at;
        auto* m = o->AddComponent<engine::Material>();
        m->color = color;
        m->mainTexture = texture;
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->size = size;
        return o;
    }

    void Ground() {
        GameObject* g = Shape("Ground", nullptr, {0, -0.5f, 0}, engine::PrimitiveMesh::Box, {400, 1, 400},
                              {0.55f, 0.75f, 0.45f, 1}, "Grass");
        g->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
    }

    // A low wall round the edge of the ground: nobody drives off the world.
    void Walls() {
        GameObject* walls = e_.CreateObject("Walls");
        const float h = 1.2f, t = 1;
        const float at = kWorldHalf - t / 2, span = 2 * kWorldHalf;
        struct Side {
            const char* name;
            Vec3 at, size;
        };
        for (const Side& side : {Side{"North", {0, h / 2, at}, {span, h, t}}, Side{"South", {0, h / 2, -at}, {span, h, t}},
                                 Side{"East", {at, h / 2, 0}, {t, h, span}}, Side{"West", {-at, h / 2, 0}, {t, h, span}}}) {
            GameObject* wall = Shape(side.name, walls, side.at, engine::PrimitiveMesh::Box, side.size,
                                     {0.85f, 0.85f, 0.85f, 1}, "Kerb");
            wall->AddComponent<engine::BoxCollider>()->size = side.size;
        }
    }

    // R (or a pad's Y) puts the car back on the loop; so does a fall or a roll.
    void Recovery() {
        GameObject* o = e_.CreateObject("Recovery");
        o->AddComponent<engine::VehicleRecovery>()->route = e_.Find("Racing Line")->GetComponent<engine::RacingLine>();
    }

    // Flat pieces laid on the ground: the ground's collider carries the cars.
    void Road() {
        GameObject* road = e_.CreateObject("Road");
        std::vector<Vec3> pts = LoopPoints(6, 1000);
        for (size_t i = 0; i < pts.size(); ++i) {
            Vec3 a = pts[i], b = pts[(i + 1) % pts.size()];
            Vec3 d = b - a;
            GameObject* piece = Shape("Piece" + std::to_string(i), road, (a + b) * 0.5f + Vec3{0, 0.01f, 0},
                                      engine::PrimitiveMesh::Box, {kRoadWidth, 0.02f, d.Length() + 1.5f},
                                      {1, 1, 1, 1}, "Asphalt");
            piece->localRotation = engine::Quat::AngleAxis(std::atan2(d.x, d.z) * 57.2957795f, {0, 1, 0});
        }
    }

    void Line() {
        GameObject* line = e_.CreateObject("Racing Line");
        auto* path = line->AddComponent<engine::RacingLine>();
        path->points = LoopPoints(12, 4);
        path->loop = true;
    }

    void Ramp() {
        const float w = 6, h = 1.5f, l = 10;
        GameObject* ramp = Shape("Ramp", nullptr, {-22, h / 2, 0}, engine::PrimitiveMesh::Wedge, {w, h, l},
                                 {0.8f, 0.8f, 0.8f, 1}, "Concrete");
        ramp->localRotation = engine::Quat::AngleAxis(90, {0, 1, 0});
        auto* mesh = ramp->AddComponent<engine::MeshCollider>();
        const float x = w / 2, y = h / 2, z = l / 2;
        // High at -Z, down to the ground at +Z, as the wedge is drawn.
        mesh->vertices = {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {-x, y, -z}, {x, y, -z}};
        mesh->triangles = {4, 5, 2, 4, 2, 3,   // slope
                           0, 1, 5, 0, 5, 4,   // back
                           0, 4, 3, 1, 2, 5,   // sides
                           0, 3, 2, 0, 2, 1};  // bottom
    }

    void Boxes() {
        GameObject* stack = e_.CreateObject("Boxes");
        int n = 0;
        for (int level = 0; level < 3; ++level)
            for (int i = 0; i < 3 - level; ++i) {
                Vec3 at{18 + 1.05f * static_cast<float>(i) + 0.525f * static_cast<float>(level), 0.5f + level, 0};
                GameObject* box = Shape("Box" + std::to_string(n++), stack, at, engine::PrimitiveMesh::Box, {1, 1, 1},
                                        {0.75f, 0.55f, 0.3f, 1});
                box->AddComponent<engine::BoxCollider>();
                box->AddComponent<engine::RigidBody>()->mass = 30;
            }
    }

    void Gate() {
        GameObject* gate = e_.CreateObject("Gate");
        gate->localPosition = {0, 2, -kHalfZ};
        auto* volume = gate->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {2, 4, kRoadWidth + 2};
        gate->AddComponent<engine::TriggerCounter>()->tag = "Player";
        for (float side : {-1.f, 1.f})
            Shape(side < 0 ? "Post L" : "Post R", gate, {0, 0.5f, side * (kRoadWidth / 2 + 0.8f)},
                  engine::PrimitiveMesh::Cylinder, {0.3f, 5, 0.3f}, {0.9f, 0.9f, 0.9f, 1}, "Kerb");
    }

    void Light() {
        GameObject* sun = e_.CreateObject("Directional Light");
        sun->localRotation = engine::Quat::Euler({50, -30, 0});
        sun->AddComponent<engine::Light>();
    }

    void Camera() {
        GameObject* rig = e_.CreateObject("Camera Rig");
        rig->AddComponent<engine::CameraFollow>()->targetTag = game::kPlayerTag;
        GameObject* pivot = e_.CreateObject("Pivot", rig);
        GameObject* eye = e_.CreateObject("Main Camera", pivot);
        eye->AddComponent<engine::Camera>();
    }

    bool Car(std::string& error) {
        GameObject* car = e_.prefabs().Build(e_, kCar, nullptr, error);
        if (!car) return false;
        car->localPosition = {-6, kRestHeight, -kHalfZ};
        car->localRotation = engine::Quat::AngleAxis(90, {0, 1, 0});
        auto* controller = car->GetComponent<engine::VehicleController>();
        controller->controlEnabled = true;
        controller->nitroFitted = true;
        controller->nitroAmount = kTrackNitro;
        for (auto* chassis : car->GetComponentsInChildren<engine::Chassis>(true)) chassis->SetEnabled(true);
        // No garage setup reaches the test track: the car shows its first wheel style.
        for (auto* wheel : car->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (wheel->gameObject()->CompareTag(game::kStockWheelsTag)) wheel->SetEnabled(true);
        // No mode spawns this car, so it is the minimap's from the start.
        if (auto* minimap = e_.FindObjectOfType<engine::Minimap>()) minimap->playerTarget = car;
        return true;
    }

    engine::Engine& e_;
};

}  // namespace

bool TestTrack::Build(engine::Engine& engine, const std::string&, std::string& error) {
    return TrackMaker(engine).Build(error);
}

}  // namespace content
