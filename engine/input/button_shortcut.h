#pragma once
// Lets a virtual button (a key or a gamepad button, "Pause" is Esc) press the Button on the
// same object, through the same Click() as a tap. The first active shortcut for a virtual
// button takes the press.
#include "engine/core/reflection.h"

namespace engine {

class ButtonShortcut : public Component {
public:
    std::string button = "Pause";
    static void Describe(Schema<ButtonShortcut>& s);
};

}  // namespace engine
