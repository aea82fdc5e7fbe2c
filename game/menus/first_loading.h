#pragma once
// The launch scene: hands over to the splash scene after a short pause.
#include "game/core/script.h"

namespace game {

class FirstLoading : public Script {
public:
    void Start() override;
    TimedSequence StartScene();
    static void Describe(engine::Schema<FirstLoading>& s);
};

}  // namespace game
