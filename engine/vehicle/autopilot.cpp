#include "engine/vehicle/autopilot.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

namespace {

constexpr float kWrongWay = 20;  // metres a line counts as farther when it runs across the car
constexpr float kRaced = 15;     // metres nearer a line counts when opponents race on it

}  // namespace

bool SetPlayerAutopilot(Engine& engine, bool on, std::string& whyNot) {
    // The car no AI drives that came on last, whatever the game tags it.
    VehicleController* car = VehicleController::ActivePlayerCar(engine);
    if (!car) {
        whyNot = "there is no player's car in the scene";
        return false;
    }
    if (!on) {
        car->SetAutopilot(false, nullptr);
        return true;
    }
    // The line the car stands on and faces along: where routes cross, the one it is set to
    // drive rather than the first of the map's; where opponents race, their line rather than
    // another route down the same street.
    std::vector<const RacingLine*> raced;
    for (const AIRacerController* opponent : engine.FindObjectsOfType<AIRacerController>())
        if (const RacingLine* path = opponent->path.Get()) raced.push_back(path);
    RacingLine* line = nullptr;
    float nearest = 0;
    const Vec3 at = car->gameObject()->position(), facing = car->gameObject()->forward();
    for (RacingLine* candidate : engine.FindObjectsOfType<RacingLine>()) {
        if (candidate->count() < 2) continue;
        const float along = candidate->Project(at);
        const bool racedOn = std::find(raced.begin(), raced.end(), candidate) != raced.end();
        const float away = Distance(at, candidate->PointAt(along)) +
                           kWrongWay * (1 - Dot(candidate->DirectionAt(along), facing)) - (racedOn ? kRaced : 0.f);
        if (!line || away < nearest - 0.5f) {
            line = candidate;
            nearest = away;
        }
    }
    if (!line) {
        whyNot = "the scene has no racing line for the car to follow";
        return false;
    }
    car->SetAutopilot(true, line);
    engine.log().Write("autopilot follows " + line->gameObject()->Path());
    return true;
}

}  // namespace engine
