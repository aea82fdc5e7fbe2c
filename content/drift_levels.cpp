#include "content/drift_levels.h"

#include <cmath>
#include <set>
#include <sstream>

#include "content/car_builder.h"
#include "engine/data/assets.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/vehicle/racing_line.h"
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

constexpr float kPi = 3.14159265f;
constexpr float kStepLength = 2;     // metres between the line's points
constexpr float kRunOut = 40;        // line past the end, so the autopilot drives through it
constexpr float kGateWidth = 26;     // markers and the end volume span the road and a drift's swing
constexpr float kMarkerInto = 8;     // metres from a bend's end into the straight after it
constexpr const char* kHud = "Drift HUD";

Vec3 Heading(float degrees) {
    const float r = degrees * kPi / 180;
    return {std::sin(r), 0, std::cos(r)};
}

bool Fail(std::string& error, const std::string& table, size_t row, const std::string& what) {
    error = "table " + table + ", row " + std::to_string(row) + ": " + what;
    return false;
}

// [x, z, heading] of a row.
bool ReadPlace(const engine::Value* v, Vec3& at, float& heading) {
    if (!v || !v->IsArray() || v->items().size() != 3) return false;
    for (const auto& n : v->items())
        if (!n.IsNumber()) return false;
    at = {static_cast<float>(v->items()[0].AsNumber()), 0, static_cast<float>(v->items()[1].AsNumber())};
    heading = static_cast<float>(v->items()[2].AsNumber());
    return true;
}

bool ReadNumber(const engine::Value& row, const char* column, float& out) {
    const engine::Value* v = row.Find(column);
    if (!v || !v->IsNumber()) return false;
    out = static_cast<float>(v->AsNumber());
    return true;
}

bool ReadText(const engine::Value& row, const char* column, std::string& out) {
    const engine::Value* v = row.Find(column);
    if (!v || !v->IsString() || v->AsString().empty()) return false;
    out = v->AsString();
    return true;
}

}  // namespace

bool ReadDriftLevelTable(std::vector<DriftLevelRow>& rows, std::string& error) {
    const engine::Value* table = engine::LoadTable("drift_levels", error);
    if (!table) return false;
    rows.clear();
    for (size_t i = 0; i < table->items().size(); ++i) {
        const engine::Value& r = table->items()[i];
        DriftLevelRow row;
        float level = 0, pay = 0;
        if (!ReadText(r, "scene", row.scene) || !ReadText(r, "route", row.route))
            return Fail(error, "drift_levels", i, "\"scene\" and \"route\" are texts");
        if (!ReadPlace(r.Find("start"), row.start, row.heading))
            return Fail(error, "drift_levels", i, "\"start\" is [x, z, heading]");
        if (!ReadNumber(r, "level", level) || !ReadNumber(r, "radius", row.radius) || !ReadNumber(r, "time", row.time) ||
            !ReadNumber(r, "pay", pay))
            return Fail(error, "drift_levels", i, "\"level\", \"radius\", \"time\" and \"pay\" are numbers");
        if (level != std::floor(level) || level < 0 || level > 1000 || pay != std::floor(pay) || pay < 0 || pay > 1000)
            return Fail(error, "drift_levels", i, "\"level\" and \"pay\" are whole numbers from 0 to 1000");
        if (!(row.radius >= 5 && row.radius <= 200) || !(row.time > 0 && row.time <= 3600))
            return Fail(error, "drift_levels", i, "\"radius\" is 5 to 200 m and \"time\" 0 to 3600 s");
        row.level = static_cast<int>(level);
        row.pay = static_cast<int>(pay);
        for (const DriftLevelRow& earlier : rows)
            if (earlier.scene == row.scene && earlier.level == row.level)
                return Fail(error, "drift_levels", i, "level " + std::to_string(row.level) + " is listed twice");
        rows.push_back(std::move(row));
    }
    return true;
}

bool ReadSpawnTable(std::vector<SpawnRow>& rows, std::string& error) {
    const engine::Value* table = engine::LoadTable("spawn_points", error);
    if (!table) return false;
    rows.clear();
    for (size_t i = 0; i < table->items().size(); ++i) {
        SpawnRow row;
        if (!ReadText(table->items()[i], "scene", row.scene) ||
            !ReadPlace(table->items()[i].Find("at"), row.at, row.heading))
            return Fail(error, "spawn_points", i, "\"scene\" is a text and \"at\" is [x, z, heading]");
        rows.push_back(std::move(row));
    }
    return true;
}

bool PlanRoute(const DriftLevelRow& row, RoutePlan& plan, std::string& error) {
    plan = {};
    Vec3 at = row.start;
    float heading = row.heading;
    plan.line.push_back(at);
    std::istringstream steps(row.route);
    std::vector<std::string> tokens;
    for (std::string step; steps >> step;) tokens.push_back(step);
    if (tokens.size() < 2) {
        error = "level " + std::to_string(row.level) + ": a route needs at least two steps";
        return false;
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& step = tokens[i];
        char kind = step[0];
        char* rest = nullptr;
        const float amount = std::strtof(step.c_str() + 1, &rest);
        if ((kind != 'S' && kind != 'L' && kind != 'R') || step.size() < 2 || *rest != '\0' ||
            !(amount > 0 && amount <= 1000)) {
            error = "level " + std::to_string(row.level) + ": route step '" + step +
                    "' is not S<metres>, L<degrees> or R<degrees>";
            return false;
        }
        if (kind == 'S') {
            const int n = std::max(1, static_cast<int>(std::round(amount / kStepLength)));
            const Vec3 dir = Heading(heading);
            for (int k = 1; k <= n; ++k) plan.line.push_back(at + dir * (amount * static_cast<float>(k) / n));
            at = at + dir * amount;
        } else {
            // A bend about a centre to the side, at the level's radius.
            const float side = kind == 'R' ? 1.f : -1.f;
            const Vec3 centre = at + Heading(heading + 90 * side) * row.radius;
            const float arc = amount * kPi / 180 * row.radius;
            const int n = std::max(2, static_cast<int>(std::round(arc / kStepLength)));
            const float from = heading;
            for (int k = 1; k <= n; ++k) {
                const float h = from + side * amount * static_cast<float>(k) / n;
                plan.line.push_back(centre + Heading(h - 90 * side) * row.radius);
            }
            heading = from + side * amount;
            at = plan.line.back();
        }
        if (i + 1 < tokens.size()) {
            // After a bend the marker stands a little into the straight, where a car that
            // slid wide has caught the road again.
            const bool straightNext = tokens[i + 1][0] == 'S';
            const float into = kind != 'S' && straightNext ? std::min(kMarkerInto, std::strtof(tokens[i + 1].c_str() + 1, nullptr) / 2) : 0.f;
            plan.markers.push_back(at + Heading(heading) * into);
            plan.markerHeadings.push_back(heading);
        }
    }
    plan.end = at;
    plan.endHeading = heading;
    const Vec3 dir = Heading(heading);
    for (float d = kStepLength; d <= kRunOut; d += kStepLength) plan.line.push_back(at + dir * d);
    return true;
}

namespace {

class ModesMaker {
public:
    ModesMaker(engine::Engine& e, std::string scene) : e_(e), scene_(std::move(scene)) {}

    GameObject* Build(GameObject* parent, const std::vector<DriftLevelRow>& levels, const std::vector<SpawnRow>& spawns,
                      std::string& error) {
        root_ = e_.CreateObject(scene_ + " Drift Modes", parent);
        GameObject* racingObject = e_.CreateObject("Racing Mode", root_);
        GameObject* openObject = e_.CreateObject("Open World Mode", root_);
        GameObject* levelsObject = e_.CreateObject("Drift Levels", root_);
        GameObject* spawnsObject = e_.CreateObject("Spawn Points", root_);
        hud_ = engine::PrefabLibrary::Instance().Build(e_, kHud, root_, error);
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
        int n = 0;
        for (const SpawnRow& s : spawns) {
            if (s.scene != scene_) continue;
            GameObject* point = e_.CreateObject("Spawn" + std::to_string(n++), spawnsObject);
            point->localPosition = s.at + Vec3{0, kRestHeight, 0};
            point->localRotation = engine::Quat::AngleAxis(s.heading, {0, 1, 0});
            open->PosS.push_back(point);
        }

        // Level j of the scene is entry j of the list; numbers the scene lacks stay empty.
        for (const DriftLevelRow& row : levels) {
            if (row.scene != scene_) continue;
            GameObject* level = Level(levelsObject, row, error);
            if (!level) return nullptr;
            if (racing_->DriftLevels.size() <= static_cast<size_t>(row.level))
                racing_->DriftLevels.resize(static_cast<size_t>(row.level) + 1);
            racing_->DriftLevels[static_cast<size_t>(row.level)] = level;
        }
        return root_;
    }

private:
    GameObject* Hud(const std::string& path) const { return hud_->FindDescendant(path); }

    void Bind(const std::string& button, const char* handler) {
        engine::EventBinding b;
        b.target = racing_->gameObject();
        b.targetPath = racing_->gameObject()->Path();
        b.handler = handler;
        Hud(button)->GetComponent<engine::Button>()->onClick.bindings.push_back(b);
    }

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

    // A gate of two lit posts and a bar with an arrow above the road, seen from afar; the
    // volume between the posts is what the car passes through.
    GameObject* Gate(const std::string& name, GameObject* parent, Vec3 at, float heading, engine::Color glow) {
        GameObject* gate = e_.CreateObject(name, parent);
        gate->localPosition = at;
        gate->localRotation = engine::Quat::AngleAxis(heading, {0, 1, 0});
        const engine::Color body{glow.r * 0.6f, glow.g * 0.6f, glow.b * 0.6f, 1};
        for (float side : {-1.f, 1.f})
            Shape(side < 0 ? "Post L" : "Post R", gate, {side * kGateWidth / 2, 2.5f, 0}, engine::PrimitiveMesh::Cylinder,
                  {0.5f, 5, 0.5f}, body, glow);
        Shape("Bar", gate, {0, 5.2f, 0}, engine::PrimitiveMesh::Box, {kGateWidth, 0.5f, 0.5f}, body, glow);
        GameObject* arrow = Shape("Arrow", gate, {0, 7.2f, 0}, engine::PrimitiveMesh::Wedge, {3, 2.6f, 3}, body, glow);
        // The wedge's high end faces back, so its slope points the way to drive.
        arrow->localRotation = engine::Quat::AngleAxis(-90, {1, 0, 0});
        auto* volume = gate->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {kGateWidth, 6, 10};
        volume->center = {0, 3, 0};
        return gate;
    }

    GameObject* Level(GameObject* parent, const DriftLevelRow& row, std::string& error) {
        RoutePlan plan;
        if (!PlanRoute(row, plan, error)) {
            error = "table drift_levels, " + error;
            return nullptr;
        }
        GameObject* level = e_.CreateObject("Drift" + std::to_string(row.level), parent);
        level->SetActive(false);

        GameObject* start = e_.CreateObject("Start", level);
        start->SetTag("CarInstantiate");
        start->localPosition = row.start + Vec3{0, kRestHeight, 0};
        start->localRotation = engine::Quat::AngleAxis(row.heading, {0, 1, 0});

        GameObject* trailObject = e_.CreateObject("Trail", level);
        auto* trail = trailObject->AddComponent<game::DriftThisWay>();
        auto* line = trailObject->AddComponent<engine::RacingLine>();
        line->points = plan.line;
        line->loop = false;
        for (size_t i = 0; i < plan.markers.size(); ++i) {
            GameObject* marker = Gate("Marker" + std::to_string(i), trailObject, plan.markers[i], plan.markerHeadings[i],
                                      {1, 0.55f, 0.1f, 1});
            marker->AddComponent<game::DriftThisWayTrigger>();
            trail->thisWays.push_back(marker);
        }

        GameObject* endObject = Gate("End", level, plan.end, plan.endHeading, {0.2f, 1, 0.4f, 1});
        auto* end = endObject->AddComponent<game::EndDrift>();
        end->TimeForLevel = row.time;
        end->endPanel = Hud("Drift Panel/End Panel");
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
    std::vector<SpawnRow> spawns;
    std::string error;
    if (!ReadDriftLevelTable(levels, error) || !ReadSpawnTable(spawns, error)) {
        engine.log().Error("cannot build the drift modes: " + error);
        return;
    }
    std::set<std::string> scenes;
    for (const auto& row : levels) scenes.insert(row.scene);
    for (const auto& row : spawns) scenes.insert(row.scene);
    for (const std::string& scene : scenes)
        engine::PrefabLibrary::Instance().Register(
            scene + " Drift Modes", [scene, levels, spawns](engine::Engine& e, GameObject* parent, std::string& err) {
                return ModesMaker(e, scene).Build(parent, levels, spawns, err);
            });
}

}  // namespace content
