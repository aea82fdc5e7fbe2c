#pragma once
// The level mode controller of a driving scene: drift levels and race levels.
#include "game/core/script.h"

namespace game {

class RacingMode : public Script {
public:
    void StartDrifting();
    void StartRacing();

    static void Describe(engine::Schema<RacingMode>& s);
};

}  // namespace game
