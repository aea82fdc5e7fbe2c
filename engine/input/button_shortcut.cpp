/*
 * Hands a virtual button's press to the Button beside the last matching, enabled shortcut that
 * accepts the click.
 */
#include "engine/input/button_shortcut.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace engine {

bool ButtonShortcut::Press(const Engine& engine, const std::string& virtualButton) {
    std::vector<ButtonShortcut*> shortcuts = engine.FindObjectsOfType<ButtonShortcut>();
    // Later objects are drawn over earlier ones.
    for (auto it = shortcuts.rbegin(); it != shortcuts.rend(); ++it) {
        if (!(*it)->enabled() || (*it)->button != virtualButton) continue;
        // An object without a Button, or a Click() that returns false, does not end the search:
        // the next shortcut down gets its turn.
        if (auto* b = (*it)->GetComponent<Button>(); b && b->Click()) return true;
    }
    return false;
}

void ButtonShortcut::Describe(Schema<ButtonShortcut>& s) {
    s.Doc("presses the Button on its object when a virtual button (\"Pause\": Esc, a gamepad's start) goes down");
    s.Field("button", &ButtonShortcut::button, "the virtual button's name");
}

}  // namespace engine
