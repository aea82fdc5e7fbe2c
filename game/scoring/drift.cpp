/*
 * Closing a chain starts a sequence that fills the pop-up, waits and hides it, without touching
 * the money. Drift1 is a separate path with its own countdown, and it does pay.
 */
#include "game/scoring/drift.h"

#include "game/core/money.h"
#include "game/core/number_pattern.h"

namespace game {

void Drift::CloseChain() { StartSequence(ShowScoreM()); }

// Runs its first step at once, while TimeCount still holds the closing chain's drift time.
TimedSequence Drift::ShowScoreM() {
    const float amount = ChainAmount();
    // The local copy makes sure the object hidden after the wait is the one that was shown.
    engine::Ref<engine::GameObject> popUp = ShowScore;
    if (popUp) {
        popUp->SetActive(true);
        if (auto* text = popUp->GetComponentInChildren<engine::Text>(true)) text->text = GeneralNumber(amount);
    }
    co_await Wait(kShown);
    if (popUp) popUp->SetActive(false);
}

void Drift::Drift1() {
    engine().log().Write("df");
    driftTime -= engine().time().deltaTime;
    if (driftTime > 0) return;
    engine().log().Write("dfs");
    // The next payment waits for as much time as the chain has drifted so far; with TimeCount at
    // 0, the following call pays again.
    driftTime = TimeCount;
    AddMoney(Store(), DriftPay);
}

void Drift::Describe(engine::Schema<Drift>& s) {
    s.Doc("a drift level's chain scorer: shows each chain's amount for 3 s, pays nothing");
    DescribeChain(s);
    s.Field("ShowScore", &Drift::ShowScore, "the chain pop-up, with a text in its hierarchy");
    s.Handler("Drift1", &Drift::Drift1);
}

}  // namespace game
