#pragma once
// The window front-end as the program sees it.
#include <string>

#include "app/desktop/window_options.h"

namespace engine { class Engine; }
namespace app { class FrameScript; }

namespace desktop {

// False, with one line saying how to run without a window, when there is no display.
// An SDL_VIDEODRIVER chosen on purpose (offscreen, for pictures without a display) counts.
bool DisplayAvailable(std::string& why);

// Runs the game in a window until it quits, the window is closed or the script ends. Before
// every frame the script (if any) is stepped; its `screenshot` saves the last frame shown.
// Returns the script's exit code (0 without a script), 1 when the window cannot open.
int RunWindow(engine::Engine& engine, const WindowOptions& options, app::FrameScript* script);

}  // namespace desktop
