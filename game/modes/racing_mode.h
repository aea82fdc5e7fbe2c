#pragma once
// The level mode controller of a driving scene: starts the drift level that the store names
// (race levels come with their own operations), and the level panels' ways out: back to free
// driving in the same scene, the same level again, or the main menu.
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/script.h"

namespace game {

class GameMenu;

class RacingMode : public Script {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    engine::Ref<GameMenu> gm;
    ObjectRef DestroyObj;
    ObjectRef OpenWorldPanel;
    std::vector<ObjectRef> Levels;       // race levels
    std::vector<ObjectRef> DriftLevels;  // drift levels
    ObjectRef racepanel;
    ObjectRef DriftPanel;
    engine::Ref<engine::Text> StartTimeCounterShow;
    float mm = 3;
    bool once = true;
    bool Racing = false;
    engine::Ref<engine::Slider> Traffic;

    void StartDrifting();
    void StartRacing();
    // The race countdown, one frame of it: counts `mm` down and shows it in the pattern "0".
    void TimeCounter();
    void Update() override;
    void BackToOpenWorld();
    void Restart();
    void ExitToMenu();

    static void Describe(engine::Schema<RacingMode>& s);

private:
    engine::Slider* TrafficSlider();
    // Spawns the chosen car at the level's start point and has the level controller set it up.
    void SpawnAtStart(engine::GameObject& level);
};

}  // namespace game
