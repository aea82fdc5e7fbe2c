#pragma once
// A panel that holds the screen while it is shown: the front-end dims everything beneath it
// and lets no press through to it, and the back key (Esc, a gamepad's back button) presses
// its close button, so the scene's own handler closes it. Of several shown panels the last
// in scene order is the one in front.
#include "engine/ui/button.h"

namespace engine {

class ModalPanel : public Component {
public:
    Ref<Button> closeButton;
    float dim = 0.62f;  // how dark the backdrop is, 0 .. 1

    // Presses the close button; false when there is none or it cannot be pressed.
    bool Close();
    // The shown panel in front, or nullptr.
    static ModalPanel* Top(const Engine& engine);
    static void Describe(Schema<ModalPanel>& s);
};

}  // namespace engine
