/*
 * Turns a press into a click sound and then the bound handlers, provided the button is enabled,
 * active and interactable.
 */
#include "engine/ui/button.h"

#include "engine/ui/ui_sounds.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    UiSounds::PlayClick(engine());
    onClick.Invoke();
    // True even when nothing is bound.
    return true;
}

void Button::Describe(Schema<Button>& s) {
    s.Doc("a button that calls its bindings when pressed");
    s.Field("onClick", &Button::onClick, "handlers called on a press");
    s.Field("interactable", &Button::interactable, "false: presses do nothing");
}

}  // namespace engine
