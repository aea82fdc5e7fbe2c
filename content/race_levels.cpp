/*
 * Turns each row of the race level table that names the scene into a switched-off level object.
 * AddRaceLevels has a RaceMaker build one HUD, which the scene's levels share, and then the levels
 * one by one. Within a level, places are distances along a RacingLine: the grid's front is found
 * first, and the rows and the player's start are counted back from it. The HUD must exist before
 * the first level, since each finish looks up its panels there and ties itself to its buttons.
 */
#include "content/race_levels.h"

#include <algorithm>
#include <cmath>

#include "content/car_builder.h"
#include "content/car_model.h"
#include "engine/data/assets.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/minimap.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/racing_line.h"
#include "game/core/car_tags.h"
#include "game/modes/end_race.h"
#include "game/modes/race_parts.h"
#include "game/modes/racing_mode.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr const char* kHud = "Race HUD";
constexpr float kRowGap = 12;        // metres between rows of the grid
constexpr float kLaneGap = 2.8f;     // metres from the middle of the road to a car of a row
constexpr float kFinishBehind = 14;  // a loop's finish stands this far behind the grid's last row
constexpr float kGateWidth = 26;
constexpr float kTight = 1.f / 45;   // turning per metre past which a bend gets a brake zone
constexpr float kZoneLength = 35;    // a brake zone ends where its bend begins
constexpr float kStep = 2;
constexpr float kEasing = 0.985f;    // each opponent back on the grid corners this much slower
constexpr float kCheck = 20;         // side of a square of the result panel's chequer, canvas units

bool Fail(std::string& error, size_t row, const std::string& what) {
    error = "table race_levels, row " + std::to_string(row) + ": " + what;
    return false;
}

// Degrees about the y axis, from +z toward +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90. Slope is
// left out, so whatever is turned by it stays level.
float Heading(Vec3 d) { return std::atan2(d.x, d.z) * 57.2957795f; }
Vec3 RightOf(Vec3 d) { return Vec3{d.z, 0, -d.x}.Normalized(); }

}  // namespace

// `rows` is untouched if the table does not load. After a bad row it holds the good rows before
// that one, so it is complete only when this returns true.
bool ReadRaceLevelTable(engine::Assets& assets, std::vector<RaceLevelRow>& rows, std::string& error) {
    const engine::Value* table = assets.LoadTable("race_levels", error);
    if (!table) return false;
    rows.clear();
    for (size_t i = 0; i < table->items().size(); ++i) {
        const engine::Value& r = table->items()[i];
        RaceLevelRow row;
        const engine::Value* scene = r.Find("scene");
        const engine::Value* route = r.Find("route");
        const engine::Value* level = r.Find("level");
        const engine::Value* pace = r.Find("pace");
        const engine::Value* opponents = r.Find("opponents");
        const engine::Value* rewards = r.Find("rewards");
        if (!scene || !scene->IsString() || !route || !route->IsString()) return Fail(error, i, "\"scene\" and \"route\" are texts");
        // The level later becomes an index into the mode controller's `Levels`, so it may not be
        // negative, and the upper bound keeps that list short.
        if (!level || !level->IsInteger() || level->AsNumber() < 0 || level->AsNumber() > 1000)
            return Fail(error, i, "\"level\" is a whole number from 0 to 1000");
        if (!pace || !pace->IsNumber() || pace->AsNumber() < 2 || pace->AsNumber() > 15)
            return Fail(error, i, "\"pace\" is a number from 2 to 15");
        if (!opponents || !opponents->IsArray() || opponents->items().size() < 3 || opponents->items().size() > 5)
            return Fail(error, i, "\"opponents\" lists 3 to 5 cars");
        if (!rewards || !rewards->IsArray() || rewards->items().size() != 3)
            return Fail(error, i, "\"rewards\" lists the rewards of places 1, 2 and 3");
        row.scene = scene->AsString();
        row.route = route->AsString();
        row.level = static_cast<int>(level->AsNumber());
        row.pace = static_cast<float>(pace->AsNumber());
        for (const engine::Value& car : opponents->items()) {
            if (!car.IsString()) return Fail(error, i, "\"opponents\" are car names");
            row.opponents.push_back(car.AsString());
        }
        for (const engine::Value& reward : rewards->items()) {
            if (!reward.IsInteger() || reward.AsNumber() < 0 || reward.AsNumber() > 1e6)
                return Fail(error, i, "\"rewards\" are whole numbers from 0 to 1000000");
            row.rewards.push_back(static_cast<int>(reward.AsNumber()));
        }
        // Another scene may use the same level number, but twice in one scene would put two levels
        // in the same slot.
        for (const RaceLevelRow& earlier : rows)
            if (earlier.scene == row.scene && earlier.level == row.level)
                return Fail(error, i, "level " + std::to_string(row.level) + " is listed twice");
        rows.push_back(std::move(row));
    }
    return true;
}

namespace {

class RaceMaker {
public:
    RaceMaker(engine::Engine& e, game::RacingMode& racing, GameObject* openWorld, GameObject* driftHud,
              std::vector<CarModel> cars)
        : e_(e), racing_(racing), openWorld_(openWorld), driftHud_(driftHud), cars_(std::move(cars)) {}

    // Has to run before Level, which needs `hud_`. The prefab must hold the objects and components
    // looked up here and in Finish, since the results are used directly.
    bool Screen(GameObject& parent, std::string& error) {
        hud_ = e_.prefabs().Build(e_, kHud, &parent, error);
        if (!hud_) return false;
        ChequeredBand(*hud_->FindDescendant("Result Panel"));
        racing_.racepanel = hud_->FindDescendant("Race Panel");
        racing_.StartTimeCounterShow = hud_->FindDescendant("Race Panel/Countdown")->GetComponent<engine::Text>();
        return true;
    }

    GameObject* Level(GameObject& parent, GameObject& map, const RaceLevelRow& row, std::string& error) {
        GameObject* routeObject = map.FindDescendant("Routes/" + row.route);
        engine::RacingLine* route = routeObject ? routeObject->GetComponent<engine::RacingLine>() : nullptr;
        if (!route || route->count() < 2) {
            error = "table race_levels: level " + std::to_string(row.level) + " follows route \"" + row.route +
                    "\", which this scene's map does not have";
            return nullptr;
        }
        GameObject* level = e_.CreateObject("Race" + std::to_string(row.level), &parent);
        level->SetTag(game::kLevelTag);
        // A scene's levels are all built at once over the same map, so each starts switched off;
        // the shared result buttons count on one finish being active.
        level->SetActive(false);
        level->AddComponent<game::Racing>();

        // The grid: opponents in rows of two from the front, the player alone at the back, in
        // the middle of the road and so on the route's line.
        const size_t rows = (row.opponents.size() + 1) / 2;
        // The straight has to hold the rows, a loop's finish and 10 metres to spare. Three
        // opponents make 2 rows and need 2 * 12 + 14 + 10 = 48 metres; five make 3 rows and need
        // 60.
        const float front = GridFront(*route, static_cast<float>(rows) * kRowGap + kFinishBehind + 10);
        // One row gap behind the last opponents: with front 100 and 3 rows they stand at 100, 88
        // and 76, and the player at 64.
        const float back = front - static_cast<float>(rows) * kRowGap;
        Place(e_.CreateObject("Start", level), *route, back, 0)->SetTag(game::kCarStartTag);
        // The field runs at the pace of its slowest car's top speed, so it stays together and the
        // race is won in the bends.
        float topSpeed = 0;
        // A top speed of 0 means no car has matched yet, so the first match is taken as it is and
        // later ones can only lower it.
        for (const std::string& name : row.opponents)
            for (const CarModel& model : cars_)
                if (model.name == name) topSpeed = topSpeed > 0 ? std::min(topSpeed, model.maxSpeed) : model.maxSpeed;
        for (size_t i = 0; i < row.opponents.size(); ++i) {
            GameObject* car =
                e_.prefabs().Build(e_, row.opponents[i] + " Racer", level, error);
            if (!car) return nullptr;
            car->SetName(row.opponents[i] + " Rival " + std::to_string(i + 1));
            // Even cars go left and odd ones right, and i / 2 in whole numbers is the row: cars 0
            // and 1 share the front, and a fifth car stands alone on the left of the third row.
            const float lane = (i % 2 == 0 ? -1.f : 1.f) * kLaneGap;
            Place(car, *route, front - static_cast<float>(i / 2) * kRowGap, lane);
            auto* ai = car->GetComponent<engine::AIRacerController>();
            ai->path = route;
            // The front car gets the full pace and each one after it a little less: pace 7 leaves
            // the fifth car 7 * 0.985^4, about 6.59.
            ai->cornerGrip = row.pace * std::pow(kEasing, static_cast<float>(i));
            ai->maxSpeed = topSpeed;
        }
        BrakeZones(*level, *route, row.pace);

        const bool loop = route->loop;
        // On a loop the finish lies behind the player, so the way to it is the whole lap less 14
        // metres. An open route finishes 10 metres before its end.
        const float finishAt = loop ? route->Wrap(back - kFinishBehind) : route->length() - 10;
        // Made before the finish, which is handed it. A 1000 metre loop with its front row at 48
        // has it at 548; an open route has it midway to the finish.
        game::RaceCheckpoint* halfway = Halfway(*level, *route, loop ? route->Wrap(front + route->length() / 2) : finishAt / 2);
        Finish(*level, *route, finishAt, row)->halfway = halfway;
        return level;
    }

private:
    // Across the top of the result panel, the finish banner's chequer.
    void ChequeredBand(GameObject& panel) {
        const float width = panel.GetComponent<engine::RectTransform>()->width;
        GameObject* band = e_.CreateObject("Band", &panel);
        auto* area = band->AddComponent<engine::RectTransform>();
        area->width = width;
        area->height = 2 * kCheck;
        // Whole columns only, each stretched a little to fill the panel: 650 units give 32 columns
        // of about 20.3 and no gap at the end.
        const int columns = static_cast<int>(width / kCheck);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < columns; ++column) {
                GameObject* square = e_.CreateObject("Check", band);
                auto* rect = square->AddComponent<engine::RectTransform>();
                rect->x = static_cast<float>(column) * width / static_cast<float>(columns);
                rect->y = static_cast<float>(row) * kCheck;
                rect->width = width / static_cast<float>(columns);
                rect->height = kCheck;
                square->AddComponent<engine::Image>()->color =
                    (row + column) % 2 ? engine::Color{0.05f, 0.05f, 0.05f, 1} : engine::Color{0.92f, 0.92f, 0.92f, 1};
            }
    }

    // The front row's distance along the route: on a straight long enough for the grid behind.
    float GridFront(const engine::RacingLine& route, float gridLength) const {
        // Samples from the grid's tail to 20 metres past its front; a single spot with a radius
        // under 150 metres rules the place out.
        auto straight = [&](float d) {
            for (float x = d - gridLength; x <= d + 20; x += kStep)
                if (std::fabs(route.CurvatureAt(route.Wrap(x))) > 1.f / 150) return false;
            return true;
        };
        // On a loop the first try has the grid's tail at the start point; an open route keeps one
        // more grid length free before it. If no place is straight enough, that first try is used,
        // bends and all.
        const float first = route.loop ? 0.f : gridLength;
        for (float d = first + gridLength; d < route.length(); d += kStep)
            if (straight(d)) return d;
        return first + gridLength;
    }

    // `lane` is in metres, positive to the right of the route. Route points are written as local
    // positions, so the level object itself has to stay unmoved.
    GameObject* Place(GameObject* o, const engine::RacingLine& route, float distance, float lane) {
        const float d = route.Wrap(distance);
        const Vec3 ahead = route.DirectionAt(d);
        o->localPosition = route.PointAt(d) + RightOf(ahead) * lane + Vec3{0, kRestHeight + 0.05f, 0};
        o->localRotation = engine::Quat::AngleAxis(Heading(ahead), {0, 1, 0});
        return o;
    }

    // Before each tight bend, a zone that holds opponents to the speed they can take it at.
    void BrakeZones(GameObject& level, const engine::RacingLine& route, float pace) {
        GameObject* zones = e_.CreateObject("Brake Zones", &level);
        int count = 0;
        for (float d = 0; d < route.length(); d += kStep) {
            if (std::fabs(route.CurvatureAt(d)) <= kTight) continue;
            float sharpest = 0, end = d;
            for (; end < route.length() && std::fabs(route.CurvatureAt(end)) > kTight; end += kStep)
                sharpest = std::max(sharpest, std::fabs(route.CurvatureAt(end)));
            // A box is placed by its centre, so this is half a zone back from the bend: for one
            // that begins at 200 the centre is at 182.5 and the zone covers 165 to 200. Wrapping
            // serves a loop's bend just after the start point, whose zone falls at the end of the
            // lap.
            const float mid = route.Wrap(d - kZoneLength / 2);
            const Vec3 ahead = route.DirectionAt(mid);
            GameObject* zone = e_.CreateObject("Brake Zone " + std::to_string(++count), zones);
            zone->localPosition = route.PointAt(mid) + Vec3{0, 2, 0};
            zone->localRotation = engine::Quat::AngleAxis(Heading(ahead), {0, 1, 0});
            auto* volume = zone->AddComponent<engine::BoxCollider>();
            volume->isTrigger = true;
            volume->size = {kGateWidth, 4, kZoneLength};
            auto* brake = zone->AddComponent<game::AIBrakeZone>();
            // The speed at which the sharpest spot takes `pace` as sideways acceleration, v =
            // sqrt(a / curvature), times 3.6 for km/h: pace 7 on a radius of 30 metres gives 14.5
            // m/s, about 52 km/h.
            brake->targetSpeed = std::sqrt(pace / sharpest) * 3.6f;
            // `end` is the first sample that is no longer tight, or past the route, so the loop's
            // own step may skip it.
            d = end;
        }
    }

    game::RaceCheckpoint* Halfway(GameObject& level, const engine::RacingLine& route, float at) {
        GameObject* line = e_.CreateObject("Halfway", &level);
        line->localPosition = route.PointAt(at) + Vec3{0, 3, 0};
        line->localRotation = engine::Quat::AngleAxis(Heading(route.DirectionAt(at)), {0, 1, 0});
        auto* volume = line->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        // At 65 metres wide, a car that has run well off the road still passes through; in height
        // it reaches from 4 metres below the route to 10 above.
        volume->size = {kGateWidth * 2.5f, 14, 30};
        return line->AddComponent<game::RaceCheckpoint>();
    }

    game::EndRace* Finish(GameObject& level, const engine::RacingLine& route, float at, const RaceLevelRow& row) {
        GameObject* gate = e_.CreateObject("Finish", &level);
        const Vec3 ahead = route.DirectionAt(at);
        gate->localPosition = route.PointAt(at);
        gate->localRotation = engine::Quat::AngleAxis(Heading(ahead), {0, 1, 0});
        // Squares are placed by their centres: each is 26 / 12, about 2.17 metres wide, with the
        // first at -11.92 and the last at 11.92, so the row ends at the middle of each post.
        for (int i = 0; i < 12; ++i) {
            // A chequered banner over the road between two posts.
            GameObject* square = Shape("Check", gate, {-kGateWidth / 2 + (static_cast<float>(i) + 0.5f) * kGateWidth / 12, 6.4f, 0},
                                       {kGateWidth / 12, 1.2f, 0.3f}, i % 2 ? engine::Color{0.05f, 0.05f, 0.05f, 1}
                                                                           : engine::Color{1, 1, 1, 1});
            square->GetComponent<engine::Material>()->emission = i % 2 ? engine::Color{0, 0, 0, 1} : engine::Color{0.8f, 0.8f, 0.8f, 1};
        }
        for (float side : {-1.f, 1.f})
            Shape(side < 0 ? "Post L" : "Post R", gate, {side * kGateWidth / 2, 3.5f, 0}, {0.8f, 7, 0.8f},
                  {0.9f, 0.9f, 0.9f, 1}, engine::PrimitiveMesh::Cylinder);
        auto* volume = gate->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {kGateWidth, 6, 8};
        volume->center = {0, 3, 0};
        gate->AddComponent<engine::MinimapIcon>()->color = {1, 1, 1, 1};

        auto* end = gate->AddComponent<game::EndRace>();
        end->mainRacePanel = hud_->FindDescendant("Race Panel");
        end->EndRacePanel = hud_->FindDescendant("Result Panel");
        end->ScoreShow = hud_->FindDescendant("Result Panel/Reward")->GetComponent<engine::Text>();
        end->RateShow = hud_->FindDescendant("Result Panel/Place")->GetComponent<engine::Text>();
        // Slot 0 is a filler that makes the index equal the place: rewards 300, 200, 100 become
        // {0, 300, 200, 100}.
        end->ScoreForEnd = {0};
        end->ScoreForEnd.insert(end->ScoreForEnd.end(), row.rewards.begin(), row.rewards.end());
        end->OpenworldMode = openWorld_;
        if (driftHud_) {
            end->OpenWorldPanel = driftHud_->FindDescendant("Open World Panel");
            end->DriftPanel = driftHud_->FindDescendant("Drift Panel");
        }
        // Handlers are given by name as text, so renaming one on EndRace means changing it here
        // too; the compiler will not notice.
        Bind(*end, "Result Panel/Open World", "Endrace");
        Bind(*end, "Result Panel/Restart", "Restart");
        Bind(*end, "Result Panel/Menu", "MainMenu");
        return end;
    }

    // The result panel's buttons act on the finish of the level that runs: each level adds its
    // binding, and only the shown level's finish is active to take the call.
    void Bind(game::EndRace& end, const std::string& button, const char* handler) {
        engine::EventBinding b;
        b.target = end.gameObject();
        b.targetPath = end.gameObject()->Path();
        b.handler = handler;
        hud_->FindDescendant(button)->GetComponent<engine::Button>()->onClick.bindings.push_back(b);
    }

    // `at` is relative to the parent, so the parts of a gate move and turn with it.
    GameObject* Shape(const std::string& name, GameObject* parent, Vec3 at, Vec3 size, engine::Color color,
                      engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box) {
        GameObject* o = e_.CreateObject(name, parent);
        o->localPosition = at;
        o->AddComponent<engine::Material>()->color = color;
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->size = size;
        return o;
    }

    engine::Engine& e_;
    game::RacingMode& racing_;
    GameObject* openWorld_;
    GameObject* driftHud_;
    GameObject* hud_ = nullptr;
    std::vector<CarModel> cars_;
};

}  // namespace

bool AddRaceLevels(engine::Engine& engine, const std::string& scene, GameObject& map, GameObject& parent,
                   game::RacingMode& racing, GameObject* openWorld, GameObject* driftHud, std::string& error) {
    std::vector<RaceLevelRow> rows;
    // Both tables are read before any object is made, so a bad table leaves the scene as it was.
    if (!ReadRaceLevelTable(engine.assets(), rows, error)) return false;
    std::vector<CarModel> cars;
    if (!ReadCarTable(engine.assets(), cars, error)) return false;
    RaceMaker maker(engine, racing, openWorld, driftHud, std::move(cars));
    if (!maker.Screen(parent, error)) return false;
    for (const RaceLevelRow& row : rows) {
        if (row.scene != scene) continue;
        GameObject* level = maker.Level(parent, map, row, error);
        if (!level) return false;
        // Levels are stored by number and rows may come in any order: level 3 makes an empty list
        // 4 long, and numbers without a row keep an empty slot.
        if (racing.Levels.size() <= static_cast<size_t>(row.level)) racing.Levels.resize(static_cast<size_t>(row.level) + 1);
        racing.Levels[static_cast<size_t>(row.level)] = level;
    }
    return true;
}

}  // namespace content
