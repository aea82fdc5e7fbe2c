/*
 * Finds the front modal panel and closes a panel through its own button, so that the button's
 * handlers do the work.
 */
#include "engine/ui/modal_panel.h"

#include "engine/core/engine.h"

namespace engine {

bool ModalPanel::Close() {
    Button* b = closeButton.Get();
    return b && b->Click();
}

ModalPanel* ModalPanel::Top(const Engine& engine) {
    ModalPanel* top = nullptr;
    // Each enabled panel replaces the one before, so the last in the order FindObjectsOfType
    // returns is in front.
    for (ModalPanel* p : engine.FindObjectsOfType<ModalPanel>())
        if (p->enabled()) top = p;
    return top;
}

void ModalPanel::Describe(Schema<ModalPanel>& s) {
    s.Doc("a panel that holds the screen while shown: the rest is dimmed and takes no presses; the back key presses its close button");
    s.Field("closeButton", &ModalPanel::closeButton, "the button the back key presses (Esc, a gamepad's back)");
    s.Field("dim", &ModalPanel::dim, "darkness of the backdrop over what lies beneath, 0 .. 1");
}

}  // namespace engine
