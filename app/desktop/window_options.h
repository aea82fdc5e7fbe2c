#pragma once
// How the window front-end runs.
#include <optional>
#include <string>

namespace desktop {

struct WindowOptions {
    int width = 0, height = 0;  // 0: the display's size (the game's first-run screen size)
    bool windowed = false;      // true: never full screen; a window of the asked size
    bool vsync = true;          // pace frames at the display's rate
    std::string title = "Drift";
    std::string keyBindingsFile;  // key remapping settings; empty: the user's (KeyBindings::DefaultPath)
    // Real seconds per frame for a scripted run, so that a scenario plays the same frames
    // as headless; 0: the measured time between frames.
    float fixedFrameDt = 0;
    // Share of the screen size the 3D picture is drawn at, 0: automatic (RenderScale); when
    // unset, the game's own setting (Engine::renderScale) decides, also as it changes.
    std::optional<float> renderScale;
};

}  // namespace desktop
