#pragma once
// An on-screen control of the touch layouts: while a finger (or the mouse) holds its
// rectangle, it pushes a virtual axis toward `value` (steering left -1, right 1, a pedal 1).
// Controls on the same axis add up and the sum is clamped to -1 .. 1; the front-end writes
// the sum. Sits on an object with a RectTransform, usually beside an Image.
#include "engine/core/reflection.h"

namespace engine {

class TouchControl : public Component {
public:
    std::string axis = "Horizontal";
    float value = 1;

    bool held() const { return held_; }
    void SetHeld(bool held) { held_ = held; }
    void OnDestroy() override { held_ = false; }
    static void Describe(Schema<TouchControl>& s);

private:
    bool held_ = false;
};

}  // namespace engine
