#pragma once
// A button. A click in the window and a scenario's `click` both go through Click().
#include "engine/core/reflection.h"

namespace engine {

class Button : public Component {
public:
    Event onClick;
    bool interactable = true;
    // Presses the button: false (and nothing happens) when it is hidden or not interactable.
    bool Click();
    static void Describe(Schema<Button>& s);
};

}  // namespace engine
