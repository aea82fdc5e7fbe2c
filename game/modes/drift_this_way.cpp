/*
 * Steps through a list of markers, showing one at a time. Each trigger looks up the scene's
 * DriftThisWay at its start and calls Next when a car body enters; x holds the position, and End
 * tells that the list is finished.
 */
#include "game/core/car_tags.h"
#include "game/modes/drift_this_way.h"

namespace game {

void DriftThisWay::Start() {
    x = 0;
    engine().log().Write(std::to_string(thisWays.size()));
    for (int i = 0; i < static_cast<int>(thisWays.size()); ++i) Show(i, false);
    Show(0, true);
}

// With three markers, two calls take x from 0 to 2, and the third hides the last marker and sets
// End. x stays at 2, so further calls change nothing. An empty list leaves End false.
void DriftThisWay::Next() {
    const int count = static_cast<int>(thisWays.size());
    if (count == 0) return;
    if (x < count - 1) {
        Show(x, false);
        ++x;
        Show(x, true);
    } else {
        Show(x, false);
        End = true;
    }
}

void DriftThisWay::Show(int marker, bool shown) {
    // The range check lets Start ask for marker 0 of an empty list.
    if (marker < 0 || marker >= static_cast<int>(thisWays.size())) return;
    if (auto* m = thisWays[static_cast<size_t>(marker)].Get()) m->SetActive(shown);
}

void DriftThisWay::Describe(engine::Schema<DriftThisWay>& s) {
    s.Doc("a drift level's marker trail: shows the current marker, the next once it is passed");
    s.Field("thisWays", &DriftThisWay::thisWays, "the direction markers in driving order");
    s.State("x", &DriftThisWay::x, "index of the current marker");
    s.State("End", &DriftThisWay::End, "the last marker has been passed");
    s.Handler("Next", &DriftThisWay::Next);
}

void DriftThisWayTrigger::Start() { thisW = engine().FindObjectOfType<DriftThisWay>(); }

void DriftThisWayTrigger::OnTriggerEnter(const engine::Collision& other) {
    if (other.CompareTag(kBodyTag) && thisW) thisW->Next();
}

void DriftThisWayTrigger::Describe(engine::Schema<DriftThisWayTrigger>& s) {
    s.Doc("a marker's trigger volume: the player's car body passing through advances the trail");
    s.State("thisW", &DriftThisWayTrigger::thisW, "the scene's marker trail, found at the start");
}

}  // namespace game
