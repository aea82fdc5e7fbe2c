#pragma once
// The splash scene: after its display time, sends the player to the main menu through the
// loading screen.
#include "game/core/script.h"

namespace game {

class StartSceneScript : public Script {
public:
    float TimeToNextScene = 16;

    void Start() override;
    TimedSequence GotoNextScene();
    static void Describe(engine::Schema<StartSceneScript>& s);
};

}  // namespace game
