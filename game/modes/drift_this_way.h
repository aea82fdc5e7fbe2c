#pragma once
// A drift level's trail of direction markers: one shown at a time, the next shown when the
// player's car passes the current one.
#include "game/core/script.h"

namespace game {

class DriftThisWay : public Script {
public:
    std::vector<engine::Ref<engine::GameObject>> thisWays;  // markers in driving order
    int x = 0;         // the current marker
    bool End = false;  // the last marker has been passed

    void Start() override;
    void Next();

    static void Describe(engine::Schema<DriftThisWay>& s);

private:
    void Show(int marker, bool shown);
};

// A marker's trigger volume: the player's car body passing through advances the trail.
class DriftThisWayTrigger : public Script {
public:
    engine::Ref<DriftThisWay> thisW;

    void Start() override;
    void OnTriggerEnter(const engine::Collision& other) override;

    static void Describe(engine::Schema<DriftThisWayTrigger>& s);
};

}  // namespace game
