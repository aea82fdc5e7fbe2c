/*
 * Advances the chain by one frame at a time once the start sequence has bound a car; until then
 * Update does nothing.
 */
#include "game/scoring/drift_chain.h"

#include "game/core/number_pattern.h"

namespace game {

void DriftChain::Start() { StartSequence(WaitForVehicle(&vehicle)); }

void DriftChain::Update() {
    if (!vehicle) return;
    if (vehicle->isDrifting) {
        nn = kGrace;
        Drift2();
        test = true;
    } else {
        Drift2Exit();
    }
}

void DriftChain::Drift2() {
    TimeCount += engine().time().deltaTime;
    if (!Drftshows) return;
    Drftshows->gameObject()->SetActive(true);
    Drftshows->text = "Drifting :  " + NumberPattern(TimeCount, "0.0");
}

void DriftChain::Drift2Exit() {
    // Without this test CloseChain would run again on every frame after the grace has run out.
    if (!test) return;
    nn -= engine().time().deltaTime;
    if (nn > 0) return;
    CloseChain();
    TimeCount = 0;
    test = false;
    if (Drftshows) Drftshows->gameObject()->SetActive(false);
}

// With DriftPay 10, 2 s of drifting give 2 / 0.2 × 10 = 100.
float DriftChain::ChainAmount() const { return TimeCount / 0.2f * static_cast<float>(DriftPay); }

}  // namespace game
