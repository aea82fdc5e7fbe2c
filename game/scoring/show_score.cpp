/*
 * Each show method books the money first and then starts the shared pop-up sequence, so a score
 * pays even when its pop-up is not set. The sequence fills the text, waits and hides the object
 * again.
 */
#include "game/scoring/show_score.h"

#include "engine/ui/text.h"
#include "game/core/money.h"
#include "game/core/number_pattern.h"

namespace game {

// Both parameters are taken by value because the sequence lives on across its wait, after the
// caller has returned.
TimedSequence ShowScore::ShowPopUp(ObjectRef popUp, float m) {
    if (popUp) {
        popUp->SetActive(true);
        if (auto* text = popUp->GetComponentInChildren<engine::Text>(true)) text->text = NumberPattern(m, "00");
    }
    co_await Wait(kShown);
    if (popUp) popUp->SetActive(false);
}

void ShowScore::showDriftScore(float m) {
    AddMoney(Store(), WholeMoney(m));
    StartSequence(ShowPopUp(ScoreDrift, m));
}

void ShowScore::showJumpScore(float m) {
    AddMoney(Store(), WholeMoney(m));
    StartSequence(ShowPopUp(ScoreJumping, m));
}

void ShowScore::showcrashScore(float m) {
    // The score m is only displayed here; the payment does not depend on it.
    AddMoney(Store(), kFlatPay);
    // Without the stop, a crash at 0 s would hide at 5 s the pop-up of a crash at 3 s, which
    // should stay until 8 s.
    StopSequence(crashShown_);
    crashShown_ = StartSequence(ShowPopUp(ScoreCrashing, m));
}

void ShowScore::showSideWayScore(float m) {
    AddMoney(Store(), kFlatPay);
    StopSequence(sideWayShown_);
    sideWayShown_ = StartSequence(ShowPopUp(ScoreSideWay, m));
}

void ShowScore::Describe(engine::Schema<ShowScore>& s) {
    s.Doc("the score board: pays drift, jump, crash and sideway scores and shows each for 5 s");
    s.Field("ScoreDrift", &ShowScore::ScoreDrift, "pop-up of the open world's drift chains");
    s.Field("ScoreJumping", &ShowScore::ScoreJumping, "pop-up of jumps");
    s.Field("ScoreCrashing", &ShowScore::ScoreCrashing, "pop-up of crashes into marked objects");
    s.Field("ScoreSideWay", &ShowScore::ScoreSideWay, "pop-up of sideway scores");
    s.Handler("showDriftScore", &ShowScore::showDriftScore);
    s.Handler("showJumpScore", &ShowScore::showJumpScore);
    s.Handler("showcrashScore", &ShowScore::showcrashScore);
    s.Handler("showSideWayScore", &ShowScore::showSideWayScore);
}

}  // namespace game
