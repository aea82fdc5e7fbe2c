#pragma once
// The score board of a driving scene: the one place where stunt scores turn into money and
// pop-ups. Drift and jump scores pay their amount cut to a whole number and show it rounded;
// crash and sideway scores pay a flat 5. Each pop-up shows its number for 5 s.
#include "game/core/script.h"

namespace game {

class ShowScore : public Script {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    ObjectRef ScoreDrift;
    ObjectRef ScoreJumping;
    ObjectRef ScoreCrashing;
    ObjectRef ScoreSideWay;

    static constexpr float kShown = 5;
    static constexpr int kFlatPay = 5;

    void showDriftScore(float m);
    void showJumpScore(float m);
    void showcrashScore(float m);
    void showSideWayScore(float m);

    static void Describe(engine::Schema<ShowScore>& s);

private:
    TimedSequence ShowPopUp(ObjectRef popUp, float m);

    // A new crash or sideway score replaces the one still shown; drift and jump pop-ups let
    // the earlier sequence run on, so it hides the pop-up 5 s after the first call.
    engine::SequenceHandle crashShown_;
    engine::SequenceHandle sideWayShown_;
};

}  // namespace game
