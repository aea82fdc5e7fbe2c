#pragma once
// The finish of a race level: counts the arrivals, ranks the player by the opponents that
// crossed before, pays the first three places, and offers free driving in the same scene, a
// restart or the menu.
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/script.h"
#include "game/modes/race_parts.h"

namespace game {

class EndRace : public Script {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    int Racerate = 0;  // arrivals so far
    ObjectRef OpenWorldPanel;
    ObjectRef DriftPanel;
    ObjectRef mainRacePanel;
    ObjectRef EndRacePanel;
    ObjectRef ThingswillBeBack;
    ObjectRef OpenworldMode;
    engine::Ref<engine::Text> ScoreShow;
    engine::Ref<engine::Text> RateShow;
    std::vector<int> ScoreForEnd;  // the reward shown for places 1, 2 and 3
    engine::Ref<engine::Slider> Traffic;
    engine::Ref<RaceCheckpoint> halfway;  // none: every arrival counts

    void OnTriggerEnter(const engine::Collision& other) override;
    void Endrace();
    void Restart();
    void MainMenu();

    static void Describe(engine::Schema<EndRace>& s);

private:
    void Rank(int place);
    bool paid_ = false;
    std::vector<engine::Ref<engine::GameObject>> arrived_;  // each car counts once
};

}  // namespace game
