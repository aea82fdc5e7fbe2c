#pragma once
// Free driving in a driving scene: the car at a random spawn point, drift chains paid at once.
#include "game/core/script.h"

namespace game {

class OpenworldMode : public Script {
public:
    void StartOpen();

    static void Describe(engine::Schema<OpenworldMode>& s);
};

}  // namespace game
