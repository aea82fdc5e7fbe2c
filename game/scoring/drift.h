#pragma once
// A drift level's chain scorer: each closed chain shows its amount in a pop-up of its own for
// 3 s and pays nothing; the level pays once, at its end.
#include "game/scoring/drift_chain.h"

namespace game {

class Drift : public DriftChain {
public:
    engine::Ref<engine::GameObject> ShowScore;  // the chain pop-up, a text somewhere inside

    static constexpr float kShown = 3;

    // Never called by the game; a scene may bind it to a control.
    void Drift1();

    static void Describe(engine::Schema<Drift>& s);

protected:
    void CloseChain() override;

private:
    TimedSequence ShowScoreM();
};

}  // namespace game
