#pragma once
// The small parts of a race level: brake zones that slow opponents before a bend, a second
// kind of finish that only shows the result panel, a diagnostic brake hook, and a marker.
#include "engine/vehicle/ai_racer_controller.h"
#include "game/core/script.h"

namespace game {

// A trigger volume before a bend: an opponent inside keeps below `targetSpeed`.
class AIBrakeZone : public Script {
public:
    float targetSpeed = 50;  // km/h
    engine::Ref<engine::AIRacerController> nm;  // the last opponent that entered

    void OnTriggerEnter(const engine::Collision& other) override;
    void OnTriggerExit(const engine::Collision& other) override;
    static void Describe(engine::Schema<AIBrakeZone>& s);
};

// A finish that only shows the result panel when the player's car arrives.
class FinalRace : public Script {
public:
    engine::Ref<engine::GameObject> EndRacePanel;

    void OnTriggerEnter(const engine::Collision& other) override;
    static void Describe(engine::Schema<FinalRace>& s);
};

class Brake : public Script {
public:
    engine::Ref<engine::AIRacerController> AI;

    void Break(float speed);
    static void Describe(engine::Schema<Brake>& s);
};

// A line half way round a race: the finish counts only the cars that passed it, so backing over
// the finish at the start, or driving back and forth across it, wins nothing.
class RaceCheckpoint : public Script {
public:
    void OnTriggerEnter(const engine::Collision& other) override;
    bool Passed(const engine::GameObject* car) const;
    static void Describe(engine::Schema<RaceCheckpoint>& s);

private:
    std::vector<engine::Ref<engine::GameObject>> passed_;
};

// Marks a race level's objects; it does nothing.
class Racing : public Script {
public:
    static void Describe(engine::Schema<Racing>& s);
};

}  // namespace game
