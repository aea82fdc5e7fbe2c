/*
 * Finds taps by comparing the world press with its state at the previous Update, kept in pressed_.
 */
#include "engine/input/world_tap.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

void WorldTap::Update() {
    const Input& input = engine().input();
    const bool held = input.GetButton(button::kWorldPress);
    const float x = input.worldPointerX(), y = input.worldPointerY();
    if (held && !pressed_) {
        startX_ = x;
        startY_ = y;
        dragged_ = false;
    }
    // Stays set until the next press begins: with a limit of 12, wandering 20 pixels off and
    // coming back is still a drag.
    if (held && std::hypot(x - startX_, y - startY_) > dragLimit) dragged_ = true;
    // A press let go within one frame shows only as a press that is no longer held.
    const bool quickTap = !pressed_ && !held && input.GetButtonDown(button::kWorldPress);
    const bool released = pressed_ && !held;
    // Stored only after the tests above, which need the previous state.
    pressed_ = held;
    if (quickTap || (released && !dragged_)) onTap.Invoke();
}

void WorldTap::Describe(Schema<WorldTap>& s) {
    s.Doc("calls its handlers when the player taps the 3D world");
    s.Field("onTap", &WorldTap::onTap, "handlers called on a tap");
    s.Field("dragLimit", &WorldTap::dragLimit, "screen pixels a press may wander and still be a tap");
}

}  // namespace engine
