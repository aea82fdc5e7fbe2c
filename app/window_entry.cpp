#include "app/window_entry.h"

#ifdef DRIFT_HAS_WINDOW
#include "app/desktop/desktop.h"
#endif

namespace app {

#ifdef DRIFT_HAS_WINDOW

bool WindowAvailable(std::string& why) { return desktop::DisplayAvailable(why); }

int RunInWindow(engine::Engine& engine, const Options& options, FrameScript* script) {
    desktop::WindowOptions window;
    window.windowed = options.windowed;
    if (options.screenWidth) {
        window.width = *options.screenWidth;
        window.height = *options.screenHeight;
    }
    // A scripted run plays the same frames as it would headless.
    if (script) window.fixedFrameDt = options.frameDt;
    // The command line overrides the game's setting; a scripted run's screenshots are full
    // size unless asked otherwise, so they repeat.
    window.renderScale = options.renderScale;
    if (script && !window.renderScale) window.renderScale = 1.f;
    return desktop::RunWindow(engine, window, script);
}

#else

bool WindowAvailable(std::string& why) {
    why = "this build has no window front-end; run with --headless";
    return false;
}

int RunInWindow(engine::Engine&, const Options&, FrameScript*) { return 1; }

#endif

}  // namespace app
