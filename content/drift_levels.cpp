/*
 * Turns the rows of the drift level table into levels laid along the map's routes, and offers them
 * as one prefab for each scene. AddDriftModes reads the table once and registers builders that
 * keep their own copy of the rows; the work starts when a scene builds the prefab. The map must
 * stand in the scene by then, since start, markers, end and autopilot line are placed from its
 * routes. PlanLevel picks distances along a route without touching the scene, and ModesMaker turns
 * them into objects. The controller and the screen are made before the levels, which point into
 * them.
 */
#include "content/drift_levels.h"

#include <cmath>
#include <set>

#include "content/car_builder.h"
#include "content/map_world.h"
#include "content/race_levels.h"
#include "engine/data/assets.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/minimap.h"
#include "engine/ui/text.h"
#include "engine/vehicle/racing_line.h"
#include "game/core/car_tags.h"
#include "game/modes/drift_this_way.h"
#include "game/modes/end_drift.h"
#include "game/modes/openworld_mode.h"
#include "game/modes/racing_mode.h"
#include "game/scoring/drift.h"
#include "game/scoring/show_score.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kStep = 2;        // metres between the line's points
constexpr float kRunOut = 40;     // line past the end, so the autopilot drives through it
constexpr float kEndPast = 20;    // the end volume stands this far past the start, on its straight
constexpr float kGateWidth = 26;  // markers and the end volume span the road and a drift's swing
// A curvature of 1/150 per metre is a circle with a radius of 150 m, so tighter curves count as
// bends and wider ones as straight.
constexpr float kBend = 1.f / 150;  // turning per metre of a bend: no start or marker stands in one
constexpr float kIntoStraight = 10;  // the start stands this far into its straight
constexpr const char* kHud = "Drift HUD";

bool Fail(std::string& error, size_t row, const std::string& what) {
    error = "table drift_levels, row " + std::to_string(row) + ": " + what;
    return false;
}

// Both bounds are inclusive and are tested before the cast, so a number too large for an int is
// turned down and not converted. On failure out keeps its old value.
bool ReadWhole(const engine::Value& row, const char* column, int low, int high, int& out) {
    const engine::Value* v = row.Find(column);
    if (!v || !v->IsInteger() || v->AsNumber() < low || v->AsNumber() > high) return false;
    out = static_cast<int>(v->AsNumber());
    return true;
}

bool ReadText(const engine::Value& row, const char* column, std::string& out) {
    const engine::Value* v = row.Find(column);
    if (!v || !v->IsString() || v->AsString().empty()) return false;
    out = v->AsString();
    return true;
}

// Degrees about the y axis, 0 along +z and growing toward +x: {1, 0, 0} gives 90. The height part
// is left out, so a sloping road does not tilt what is turned by it.
float Heading(Vec3 direction) { return std::atan2(direction.x, direction.z) * 57.2957795f; }

}  // namespace

// One bad row rejects the table. Rows read before it stay in the vector, so a caller may use them
// only when the result is true.
bool ReadDriftLevelTable(engine::Assets& assets, std::vector<DriftLevelRow>& rows, std::string& error) {
    const engine::Value* table = assets.LoadTable("drift_levels", error);
    if (!table) return false;
    rows.clear();
    for (size_t i = 0; i < table->items().size(); ++i) {
        const engine::Value& r = table->items()[i];
        DriftLevelRow row;
        int time = 0;
        if (!ReadText(r, "scene", row.scene) || !ReadText(r, "route", row.route))
            return Fail(error, i, "\"scene\" and \"route\" are texts");
        if (!ReadWhole(r, "level", 0, 1000, row.level) || !ReadWhole(r, "laps", 1, 20, row.laps) ||
            !ReadWhole(r, "markers", 8, 200, row.markers) || !ReadWhole(r, "time", 1, 3600, time) ||
            !ReadWhole(r, "pay", 0, 1000, row.pay))
            return Fail(error, i,
                        "\"level\" 0-1000, \"laps\" 1-20, \"markers\" 8-200, \"time\" 1-3600 s and \"pay\" 0-1000 "
                        "are whole numbers");
        row.time = static_cast<float>(time);
        // The level number is the place in the controller's list, so a second row with the same
        // scene and number would replace the first. The same number in another scene is fine.
        for (const DriftLevelRow& earlier : rows)
            if (earlier.scene == row.scene && earlier.level == row.level)
                return Fail(error, i, "level " + std::to_string(row.level) + " is listed twice");
        rows.push_back(std::move(row));
    }
    return true;
}

// Distances in the plan keep counting past the route's length; whoever places something by them
// wraps them first. On a 1000 m route with a straight first stretch and 2 laps, the start is at
// 10, the end at 2030, and the line runs on to 2070.
LevelPlan PlanLevel(const engine::RacingLine& route, int laps, int markers) {
    LevelPlan plan;
    auto bent = [&](float d) { return std::fabs(route.CurvatureAt(route.Wrap(d))) > kBend; };
    // The car starts on a straight, facing the way: a route's first point is often a corner
    // where other routes cross.
    while (plan.start < 80 && bent(plan.start)) plan.start += kStep;
    // The search above gives up after 80 m, so a route that bends all that way starts at 90.
    // Elsewhere the extra metres keep the car from standing right where a bend ends.
    plan.start += kIntoStraight;
    // The car drives through the end gate as it sets off; it counts once the trail is done.
    const float way = route.length() * static_cast<float>(laps) + kEndPast;
    plan.end = plan.start + way;
    for (float d = plan.start; d <= plan.end + kRunOut; d += kStep) plan.line.push_back(route.PointAt(route.Wrap(d)));
    // Evenly along the way, each moved on out of a bend: a sliding car passes a gate on the
    // straight after it, not half way round.
    for (int i = 1; i <= markers; ++i) {
        // Dividing by markers + 1 leaves a gap before the first and after the last. With a way of
        // 1800 m and 8 markers they fall 200 m apart, from 200 to 1600 m after the start.
        float d = plan.start + way * static_cast<float>(i) / static_cast<float>(markers + 1);
        for (float moved = 0; moved < 30 && bent(d); moved += kStep) d += kStep;
        // A marker pushed on by up to 30 m could pass the end gate, so it is held at least 10 m
        // short of it.
        plan.markers.push_back(std::min(d, plan.end - 10));
    }
    return plan;
}

namespace {

// Builds the prefab of one scene. Build sets root_, hud_ and racing_ in that order, and Hud, Bind
// and Level rely on them, so these helpers work only after those steps.
class ModesMaker {
public:
    ModesMaker(engine::Engine& e, std::string scene) : e_(e), scene_(std::move(scene)) {}

    GameObject* Build(GameObject* parent, const std::vector<DriftLevelRow>& levels, std::string& error) {
        // Looked up before anything is created, so a scene without its map gets the error and no
        // new objects.
        GameObject* map = e_.FindPath("Map");
        if (!map) {
            error = "\"" + scene_ + " Drift Modes\" needs the scene's map placed before it as \"Map\"";
            return nullptr;
        }
        root_ = e_.CreateObject(scene_ + " Drift Modes", parent);
        GameObject* racingObject = e_.CreateObject("Racing Mode", root_);
        GameObject* openObject = e_.CreateObject("Open World Mode", root_);
        GameObject* levelsObject = e_.CreateObject("Drift Levels", root_);
        GameObject* spawnsObject = e_.CreateObject("Spawn Points", root_);
        hud_ = e_.prefabs().Build(e_, kHud, root_, error);
        if (!hud_) return nullptr;

        racing_ = racingObject->AddComponent<game::RacingMode>();
        racing_->DriftPanel = Hud("Drift Panel");
        racing_->OpenWorldPanel = Hud("Open World Panel");
        // Leaving a level for free driving wakes the open world's chain scoring.
        racing_->DestroyObj = openObject;
        Bind("Drift Panel/End Panel/Restart", "Restart");
        Bind("Drift Panel/End Panel/Menu", "ExitToMenu");
        Bind("Drift Panel/End Panel/Open World", "BackToOpenWorld");

        auto* board = Hud("Score Board")->AddComponent<game::ShowScore>();
        board->ScoreDrift = Hud("Score Board/Drift");
        board->ScoreJumping = Hud("Score Board/Jump");
        board->ScoreCrashing = Hud("Score Board/Crash");
        board->ScoreSideWay = Hud("Score Board/SideWay");

        auto* open = openObject->AddComponent<game::OpenworldMode>();
        open->OpenWorldPanel = Hud("Open World Panel");
        open->m = board;
        open->Drftshows = Hud("Open World Panel/Live Line")->GetComponent<engine::Text>();
        open->DriftPay = 2;
        // The map's spawn anchors, raised to where a car's body rides.
        if (GameObject* anchors = map->FindChild("Anchors"))
            for (GameObject* anchor : anchors->children()) {
                // rfind with position 0 is a test for the prefix: Spawn0 passes, an anchor named
                // Start does not.
                if (anchor->name().rfind("Spawn", 0) != 0) continue;
                GameObject* point = e_.CreateObject(anchor->name(), spawnsObject);
                point->localPosition = anchor->position() + Vec3{0, kRestHeight + 0.05f, 0};
                point->localRotation = anchor->rotation();
                open->PosS.push_back(point);
            }

        // Level j of the scene is entry j of the list; numbers the scene lacks stay empty.
        for (const DriftLevelRow& row : levels) {
            if (row.scene != scene_) continue;
            GameObject* level = Level(levelsObject, *map, row, error);
            if (!level) return nullptr;
            if (racing_->DriftLevels.size() <= static_cast<size_t>(row.level))
                racing_->DriftLevels.resize(static_cast<size_t>(row.level) + 1);
            // The list grows on demand, so rows may come in any order: level 3 first makes four
            // entries, and level 1 later fills its place without a resize.
            racing_->DriftLevels[static_cast<size_t>(row.level)] = level;
        }
        GameObject* racesObject = e_.CreateObject("Race Levels", root_);
        if (!AddRaceLevels(e_, scene_, *map, *racesObject, *racing_, openObject, hud_, error)) return nullptr;
        return root_;
    }

private:
    // The path starts below the screen's root. Callers use many of the results at once, so the
    // names must match the screen prefab exactly.
    GameObject* Hud(const std::string& path) const { return hud_->FindDescendant(path); }

    void Bind(const std::string& button, const char* handler) {
        engine::EventBinding b;
        b.target = racing_->gameObject();
        b.targetPath = racing_->gameObject()->Path();
        b.handler = handler;
        Hud(button)->GetComponent<engine::Button>()->onClick.bindings.push_back(b);
    }

    // Adds a material and a mesh but no collider, so a post has nothing of its own to stop a car
    // that clips it.
    GameObject* Shape(const std::string& name, GameObject* parent, Vec3 at, engine::PrimitiveMesh mesh, Vec3 size,
                      engine::Color color, engine::Color glow) {
        GameObject* o = e_.CreateObject(name, parent);
        o->localPosition = at;
        auto* m = o->AddComponent<engine::Material>();
        m->color = color;
        m->emission = glow;
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->size = size;
        return o;
    }

    // The trail's markers and its end share a group: the minimap shows the next one only.
    static void MinimapIcon(GameObject& gate, engine::Color color) {
        auto* icon = gate.AddComponent<engine::MinimapIcon>();
        icon->color = color;
        icon->group = "Trail";
    }

    // A gate of two lit posts and a bar with a chevron above the road, seen from afar; the
    // volume between the posts is what the car passes through.
    GameObject* Gate(const std::string& name, GameObject* parent, Vec3 at, Vec3 ahead, engine::Color glow) {
        const float heading = Heading(ahead);
        GameObject* gate = e_.CreateObject(name, parent);
        gate->localPosition = at;
        gate->localRotation = engine::Quat::AngleAxis(heading, {0, 1, 0});
        const engine::Color body{glow.r * 0.6f, glow.g * 0.6f, glow.b * 0.6f, 1};
        for (float side : {-1.f, 1.f})
            Shape(side < 0 ? "Post L" : "Post R", gate, {side * kGateWidth / 2, 3, 0}, engine::PrimitiveMesh::Cylinder,
                  {0.9f, 6, 0.9f}, body, glow);
        Shape("Bar", gate, {0, 6.2f, 0}, engine::PrimitiveMesh::Box, {kGateWidth, 0.6f, 0.6f}, body, glow);
        // A chevron above the bar, its point up: "straight on through here".
        for (float side : {-1.f, 1.f}) {
            GameObject* stroke = Shape(side < 0 ? "Chevron L" : "Chevron R", gate, {side * 1.3f, 8.4f, 0},
                                       engine::PrimitiveMesh::Box, {3.6f, 0.9f, 0.5f}, body, glow);
            stroke->localRotation = engine::Quat::AngleAxis(side * -38, {0, 0, 1});
        }
        // A trigger reports the car without stopping it. It is 10 m deep along the way, so a car
        // doing 50 m/s needs 0.2 s to cross it and is not missed between two physics steps.
        auto* volume = gate->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {kGateWidth, 6, 10};
        volume->center = {0, 3, 0};
        return gate;
    }

    // Builds one level, asleep, or returns null with the error set when the route is missing or
    // has fewer than two points. That test comes before the first object is created.
    GameObject* Level(GameObject* parent, GameObject& map, const DriftLevelRow& row, std::string& error) {
        GameObject* routeObject = map.FindDescendant("Routes/" + row.route);
        engine::RacingLine* route = routeObject ? routeObject->GetComponent<engine::RacingLine>() : nullptr;
        if (!route || route->count() < 2) {
            error = "table drift_levels: level " + std::to_string(row.level) + " follows route \"" + row.route +
                    "\", which the map of " + scene_ + " does not have";
            return nullptr;
        }
        const LevelPlan plan = PlanLevel(*route, row.laps, row.markers);
        GameObject* level = e_.CreateObject("Drift" + std::to_string(row.level), parent);
        level->SetActive(false);

        GameObject* start = e_.CreateObject("Start", level);
        start->SetTag(game::kCarStartTag);
        const float from = route->Wrap(plan.start);
        start->localPosition = route->PointAt(from) + Vec3{0, kRestHeight + 0.05f, 0};
        start->localRotation = engine::Quat::AngleAxis(Heading(route->DirectionAt(from)), {0, 1, 0});

        GameObject* trailObject = e_.CreateObject("Trail", level);
        auto* trail = trailObject->AddComponent<game::DriftThisWay>();
        auto* line = trailObject->AddComponent<engine::RacingLine>();
        line->points = plan.line;
        // The points already hold the laps one after another, so the line must stay open; closed,
        // it would lead from the run-out back to the start.
        line->loop = false;
        for (size_t i = 0; i < plan.markers.size(); ++i) {
            // Wrapping puts the markers of later laps on the same road: at 1230 m on a 1000 m
            // route the gate stands at 230.
            const float d = route->Wrap(plan.markers[i]);
            GameObject* marker = Gate("Marker" + std::to_string(i), trailObject, route->PointAt(d), route->DirectionAt(d),
                                      {1, 0.55f, 0.1f, 1});
            marker->AddComponent<game::DriftThisWayTrigger>();
            MinimapIcon(*marker, {1, 0.55f, 0.1f, 1});
            trail->thisWays.push_back(marker);
        }

        const float endAt = route->Wrap(plan.end);
        GameObject* endObject = Gate("End", level, route->PointAt(endAt), route->DirectionAt(endAt), {0.2f, 1, 0.4f, 1});
        // Listed after the markers: the minimap shows the end once the last marker is passed.
        MinimapIcon(*endObject, {0.2f, 1, 0.4f, 1});
        auto* end = endObject->AddComponent<game::EndDrift>();
        end->trail = trail;
        end->TimeForLevel = row.time;
        end->endPanel = Hud("Drift Panel/End Panel");
        end->payCaption = Hud("Drift Panel/End Panel/Caption");
        end->GivedScore = Hud("Drift Panel/End Panel/Message")->GetComponent<engine::Text>();
        end->DriftShow = Hud("Drift Panel/Clock Plate/Drift Total")->GetComponent<engine::Text>();
        end->TimeShow = Hud("Drift Panel/Clock Plate/Clock")->GetComponent<engine::Text>();

        auto* chains = e_.CreateObject("Chains", level)->AddComponent<game::Drift>();
        chains->DriftPay = row.pay;
        chains->Drftshows = Hud("Drift Panel/Live Line")->GetComponent<engine::Text>();
        chains->ShowScore = Hud("Drift Panel/Chain");
        return level;
    }

    engine::Engine& e_;
    std::string scene_;
    GameObject* root_ = nullptr;
    GameObject* hud_ = nullptr;
    game::RacingMode* racing_ = nullptr;
};

}  // namespace

void AddDriftModes(engine::Engine& engine) {
    std::vector<DriftLevelRow> levels;
    std::string error;
    if (!ReadDriftLevelTable(engine.assets(), levels, error)) {
        engine.log().Error("cannot build the drift modes: " + error);
        return;
    }
    // A set, because a scene may come from several rows and from the map list too, yet gets one
    // prefab. Maps without a drift level are included, for free driving and races.
    std::set<std::string> scenes;
    for (const auto& row : levels) scenes.insert(row.scene);
    for (const std::string& scene : MapNames(engine.assets())) scenes.insert(scene);
    for (const std::string& scene : scenes)
        engine.prefabs().Register(
            scene + " Drift Modes", [scene, levels](engine::Engine& e, GameObject* parent, std::string& err) {
                // A fresh maker for each build carries no state from one scene to the next. The
                // captured scene and levels are copies, since this runs after AddDriftModes has
                // returned.
                return ModesMaker(e, scene).Build(parent, levels, err);
            });
}

}  // namespace content
