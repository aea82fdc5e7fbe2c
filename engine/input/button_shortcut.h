#pragma once
// Lets a virtual button (a key or a gamepad button, "Pause" is Esc and the gamepad's start)
// press the Button on the same object, through the same Click() as a tap. The top-most active
// shortcut for a virtual button takes the press, as a tap would: a pause menu's resume button,
// drawn over the level's pause button, takes Esc while the menu is open.
#include "engine/core/reflection.h"

namespace engine {

class ButtonShortcut : public Component {
public:
    std::string button = "Pause";

    // Presses the top-most shown button bound to `virtualButton`; false when none took it.
    static bool Press(const Engine& engine, const std::string& virtualButton);
    static void Describe(Schema<ButtonShortcut>& s);
};

}  // namespace engine
