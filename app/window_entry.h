#pragma once
// The window front-end as the program sees it; a build without it says how to run headless.
#include <string>

#include "app/options.h"

namespace engine { class Engine; }

namespace app {
class FrameScript;
// False, with one line saying why and how to run headless, when no window can be opened.
bool WindowAvailable(std::string& why);
int RunInWindow(engine::Engine& engine, const Options& options, FrameScript* script);
}  // namespace app
