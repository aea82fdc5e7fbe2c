/*
 * Reacts to cars crossing the trigger volumes of a race level. A brake zone writes a speed limit
 * into the opponent's own controller on entry and lifts it on exit, so the zone itself does no
 * work between the two. The result panel answers to the player's tag alone, while a checkpoint
 * remembers the cars that crossed it and can be asked about them later through Passed.
 */
#include "game/core/car_tags.h"
#include "game/modes/race_parts.h"

namespace game {

namespace {

// The opponent's controller on the object that arrived or, failing that, on its nearest
// ancestor that has one.
engine::AIRacerController* OpponentOf(const engine::Collision& other) {
    // The walk begins at the object itself and ends above the root; with no object at all the loop
    // body never runs and the result is null.
    for (engine::GameObject* o = other.gameObject; o; o = o->parent())
        if (auto* ai = o->GetComponent<engine::AIRacerController>()) return ai;
    return nullptr;
}

}  // namespace

void AIBrakeZone::OnTriggerEnter(const engine::Collision& other) {
    if (!other.CompareTag(kRacerTag)) return;
    engine::AIRacerController* ai = OpponentOf(other);
    if (!ai) return;
    nm = ai;
    ai->brakeZoneActive = true;
    ai->brakeZoneSpeed = targetSpeed;
}

void AIBrakeZone::OnTriggerExit(const engine::Collision& other) {
    if (!other.CompareTag(kRacerTag)) return;
    // Lowering the flag is enough to end the limit, so the speed stays on the controller; `nm`
    // also keeps naming the last arrival.
    if (engine::AIRacerController* ai = OpponentOf(other)) ai->brakeZoneActive = false;
}

void AIBrakeZone::Describe(engine::Schema<AIBrakeZone>& s) {
    s.Doc("a volume before a bend: opponents inside keep below its speed");
    s.Field("targetSpeed", &AIBrakeZone::targetSpeed, "km/h an opponent keeps below inside the zone");
    s.State("nm", &AIBrakeZone::nm, "the last opponent that entered");
}

void FinalRace::OnTriggerEnter(const engine::Collision& other) {
    if (other.gameObject && other.gameObject->CompareTag(kPlayerTag) && EndRacePanel) EndRacePanel->SetActive(true);
}

void FinalRace::Describe(engine::Schema<FinalRace>& s) {
    s.Doc("a finish that shows the result panel when the player's car arrives");
    s.Field("EndRacePanel", &FinalRace::EndRacePanel, "the result panel");
}

void Brake::Break(float) { engine().log().Write("Break"); }

void Brake::Describe(engine::Schema<Brake>& s) {
    s.Doc("a diagnostic hook for an opponent's brakes");
    s.Field("AI", &Brake::AI, "an opponent");
    s.Handler("Break", &Brake::Break);
}

void RaceCheckpoint::OnTriggerEnter(const engine::Collision& other) {
    // The body is preferred to the object that was touched, so several colliders on one body come
    // down to one entry. Passed compares pointers, so it has to be asked with that same object.
    engine::GameObject* car = other.body ? other.body : other.gameObject;
    if (car && !Passed(car)) passed_.emplace_back(car);
}

bool RaceCheckpoint::Passed(const engine::GameObject* car) const {
    for (const auto& p : passed_)
        if (p.Get() == car) return true;
    return false;
}

void RaceCheckpoint::Describe(engine::Schema<RaceCheckpoint>& s) {
    s.Doc("a line half way round a race; the finish counts only the cars that passed it");
}

void Racing::Describe(engine::Schema<Racing>& s) { s.Doc("marks a race level's objects"); }

}  // namespace game
