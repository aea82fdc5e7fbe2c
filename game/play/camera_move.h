#pragma once
// Slides the camera's pivot sideways toward the steering and back to the middle once the
// player lets go of the steering.
#include "game/core/script.h"

namespace game {

class CameraMove : public Script {
public:
    float mm = 0.3f;  // steering input above which the pivot moves
    float nn = 1.5f;  // sideways speed, world units per second

    void Update() override;
    static void Describe(engine::Schema<CameraMove>& s);
};

}  // namespace game
