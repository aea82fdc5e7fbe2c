#include "game/modes/end_drift.h"

#include <algorithm>

#include "game/core/car_tags.h"
#include "game/core/keys.h"
#include "game/core/money.h"
#include "game/core/number_pattern.h"
#include "game/core/progress_store.h"

namespace game {

namespace {

std::string ClockLine(float timeForLevel) { return "Time" + NumberPattern(timeForLevel, "000.0"); }

}  // namespace

// The clock shows the level's time from the first frame, not the panel's zeros until the car
// is bound.
void EndDrift::Start() {
    if (TimeShow) TimeShow->text = ClockLine(TimeForLevel);
    StartSequence(WaitForVehicle(&vehicle));
}

// The run stops at the end volume, so the lines above the end panel show what was paid.
void EndDrift::Update() {
    if (!vehicle || finished) return;
    Drift();
    TimeCounter();
}

void EndDrift::Drift() {
    if (vehicle && vehicle->isDrifting) DriftCounter += engine().time().deltaTime;
    if (DriftShow) DriftShow->text = "Drifting : " + NumberPattern(DriftCounter, "000.0");
}

void EndDrift::TimeCounter() {
    TimeForLevel -= engine().time().deltaTime;
    if (TimeShow) TimeShow->text = ClockLine(TimeForLevel);
    if (TimeForLevel <= 0 && endPanel && !endPanel->activeSelf()) End(kTimeUp);
}

void EndDrift::End(std::string Endtext) {
    if (endPanel) endPanel->SetActive(true);
    SetShown(payCaption, finished);
    if (GivedScore) GivedScore->text = Endtext;
}

int EndDrift::Pay(float driftCounter, float timeForLevel) {
    return 5 * WholeMoney(driftCounter) + 2 * WholeMoney(std::max(0.f, timeForLevel));
}

// Only the player's car ends the run, and only once: another car in the volume, or driving
// out and back in, would pay the player again.
void EndDrift::OnTriggerEnter(const engine::Collision& other) {
    if (finished || !(other.CompareTag(kBodyTag) || other.CompareTag(kPlayerTag))) return;
    if (trail && !trail->End) return;
    Finish();
}

void EndDrift::Finish() {
    finished = true;
    const int pay = Pay(DriftCounter, TimeForLevel);
    End(NumberPattern(pay, "00"));
    AddMoney(Store(), pay);
    // Finishing in time opens the next level; the lock never goes down.
    const int level = Store().ReadInt(key::DriftLevels);
    if (TimeForLevel > 0 && Store().ReadInt(key::DriftLevellock) < level + 1)
        Store().WriteInt(key::DriftLevellock, level + 1);
}

void EndDrift::Describe(engine::Schema<EndDrift>& s) {
    s.Doc("a drift level's clock, drift total and end volume: pays for drift time and time left");
    s.State("DriftCounter", &EndDrift::DriftCounter, "drifting time of the run, s");
    s.Field("TimeForLevel", &EndDrift::TimeForLevel, "the level's time limit; counts down to the time left, s");
    s.Field("GivedScore", &EndDrift::GivedScore, "the end panel's message line");
    s.Field("DriftShow", &EndDrift::DriftShow, "the running drift total");
    s.Field("TimeShow", &EndDrift::TimeShow, "the running clock");
    s.Field("endPanel", &EndDrift::endPanel, "the end panel");
    s.Field("payCaption", &EndDrift::payCaption, "optional: the end panel's label for a pay, hidden over the time-up message");
    s.State("vehicle", &EndDrift::vehicle, "the player's car, bound 1 s after the level starts");
    s.Field("trail", &EndDrift::trail, "optional: the level's marker trail, which must be done before the end counts");
    s.State("finished", &EndDrift::finished, "the player's car has reached the end and been paid");
    s.Handler("End", &EndDrift::End);
}

}  // namespace game
