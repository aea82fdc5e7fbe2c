#include "engine/input/button_shortcut.h"

namespace engine {

void ButtonShortcut::Describe(Schema<ButtonShortcut>& s) {
    s.Doc("presses the Button on its object when a virtual button (\"Pause\" is Esc) goes down");
    s.Field("button", &ButtonShortcut::button, "the virtual button's name");
}

}  // namespace engine
