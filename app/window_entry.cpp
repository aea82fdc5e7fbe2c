#include "app/window_entry.h"

namespace app {

bool WindowAvailable(std::string& why) {
    why = "this build has no window front-end; run with --headless";
    return false;
}

int RunInWindow(engine::Engine&, const Options&, FrameScript*) { return 1; }

}  // namespace app
