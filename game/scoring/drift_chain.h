#pragma once
// Drift chains, shared by a drift level's Drift and the open world's OpenworldMode. A chain
// opens on the first drifting frame, stays open through a grace of 5 s after every drifting
// frame, and closes once 5 s have passed without drifting. Its drift time counts drifting
// frames only; its amount is 5 × DriftPay per second of it.
#include "engine/ui/text.h"
#include "game/core/script.h"
#include "game/core/wait_for_vehicle.h"

namespace game {

class DriftChain : public Script {
public:
    VehicleRef vehicle;
    float TimeCount = 0;  // drift time of the open chain
    float driftTime = 0;
    float nn = 0;         // grace left
    int DriftPay = 0;     // money per 0.2 s of drift time
    bool test = false;    // a chain is open
    engine::Ref<engine::Text> Drftshows;  // the live drift line, visible while a chain is open

    static constexpr float kGrace = 5;

    void Start() override;
    void Update() override;

    void Drift2();
    void Drift2Exit();
    float ChainAmount() const;

protected:
    // The chain is closing: TimeCount still holds its drift time.
    virtual void CloseChain() = 0;

    // The seven chain fields, for the Describe table of each class that scores chains.
    template <class T>
    static void DescribeChain(engine::Schema<T>& s) {
        s.State("vehicle", static_cast<VehicleRef T::*>(&T::vehicle), "the player's car, bound 1 s after the start");
        s.State("TimeCount", static_cast<float T::*>(&T::TimeCount), "drift time of the open chain, s");
        s.Field("driftTime", static_cast<float T::*>(&T::driftTime), "countdown of Drift1, s");
        s.State("nn", static_cast<float T::*>(&T::nn), "grace left before the open chain closes, s");
        s.Field("DriftPay", static_cast<int T::*>(&T::DriftPay), "money per 0.2 s of drift time");
        s.State("test", static_cast<bool T::*>(&T::test), "a chain is open");
        s.Field("Drftshows", static_cast<engine::Ref<engine::Text> T::*>(&T::Drftshows),
                "the live drift line; shown while a chain is open");
    }
};

}  // namespace game
