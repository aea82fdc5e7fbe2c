/*
 * Checks whether a window can be opened and runs the game's frame loop in one. Each pass of the
 * loop handles events, lets the optional script act, then steps, draws and shows the frame; it
 * ends when the engine, the event handling or the script says so. RunWindow returns 1 if the
 * window fails to open, otherwise the script's exit code, or 0 without a script.
 */
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/desktop/desktop.h"
#include "app/desktop/frontend.h"
#include "app/frame_script.h"

namespace desktop {

bool DisplayAvailable(std::string& why) {
    // Filled in before the checks, so it holds text even on success and means something only when
    // the result is false.
    why = "no display to open a window on; run `drift --headless` to play without one "
          "(or set SDL_VIDEODRIVER=offscreen to draw without a display)";
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    bool chosenDriver = chosen && *chosen;
    // Without a display server to talk to, asking SDL would only print its probes' complaints.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!chosenDriver && !(x11 && *x11) && !(wayland && *wayland)) return false;
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // SDL may settle on a driver that shows nothing, which counts as a display only if the user
    // named a driver. The name is compared before the subsystem shuts down.
    const char* driver = ok ? SDL_GetCurrentVideoDriver() : nullptr;
    bool headlessDriver = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok && (!headlessDriver || chosenDriver);
}

int RunWindow(engine::Engine& engine, const WindowOptions& options, app::FrameScript* script) {
    Frontend frontend(engine, options);
    std::string error;
    if (!frontend.Open(error)) {
        std::fprintf(stderr, "drift: %s\n", error.c_str());
        return 1;
    }
    if (script)
        script->screenshot = [&frontend](const std::string& file, std::string& err) {
            return frontend.SaveScreenshot(file, err);
        };
    auto last = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && frontend.HandleEvents()) {
        auto now = std::chrono::steady_clock::now();
        float measured = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stall (a dragged window, a breakpoint) must not become one giant step.
        float dt = options.fixedFrameDt > 0 ? options.fixedFrameDt : std::clamp(measured, 0.001f, 0.1f);
        if (script && !script->BeforeFrame(engine, dt)) break;
        frontend.Step(dt);
        frontend.Draw();
        frontend.Show();
    }
    if (script) script->screenshot = nullptr;
    return script ? script->ExitCode() : 0;
}

}  // namespace desktop
