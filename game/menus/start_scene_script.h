#pragma once
// The splash scene: after its display time, or at once when the player taps, clicks or
// presses a key (its `Skip` handler), sends the player to the main menu through the loading
// screen.
#include "game/core/script.h"

namespace game {

class StartSceneScript : public Script {
public:
    float TimeToNextScene = 16;

    void Start() override;
    TimedSequence GotoNextScene();
    void Skip();
    static void Describe(engine::Schema<StartSceneScript>& s);

private:
    void GoToMenu();
    bool leaving_ = false;
};

}  // namespace game
