#include "engine/input/touch_control.h"

namespace engine {

void TouchControl::Describe(Schema<TouchControl>& s) {
    s.Doc("an on-screen control that pushes a virtual axis while a finger holds it");
    s.Field("axis", &TouchControl::axis, "the virtual axis (\"Horizontal\", \"Throttle\", \"Brake\", ...)");
    s.Field("value", &TouchControl::value, "what it adds to the axis while held");
    s.State("held", &TouchControl::held_, "a finger is on it");
}

}  // namespace engine
