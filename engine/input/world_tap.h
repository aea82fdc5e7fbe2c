#pragma once
// Calls its handlers when the player taps the 3D world: a press, with the mouse or a finger,
// that no control of the canvas took, let go without being dragged. Where it landed is the
// input's world pointer. A drag (turning the showroom, say) is no tap.
#include "engine/core/reflection.h"

namespace engine {

class WorldTap : public Component {
public:
    Event onTap;
    float dragLimit = 12;  // screen pixels the pointer may wander and still tap

    void Update() override;
    static void Describe(Schema<WorldTap>& s);

private:
    bool pressed_ = false;
    bool dragged_ = false;
    float startX_ = 0, startY_ = 0;
};

}  // namespace engine
