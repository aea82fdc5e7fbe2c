#pragma once
// The level's controller: the level start, the mode dispatch and the setup of the spawned car.
#include "game/core/script.h"

namespace game {

class GameMenu : public Script {
public:
    void Start() override;

    // Reads the stored mode and starts that one mode.
    void ModeSetting();
    // Binds the car the mode has just spawned and gives it its saved setup.
    void CarInstantiate();

    static void Describe(engine::Schema<GameMenu>& s);
};

}  // namespace game
