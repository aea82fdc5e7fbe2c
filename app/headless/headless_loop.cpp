/*
 * Steps the engine by a fixed time until it asks to quit or the script ends; without a script it
 * returns 0.
 */
#include "app/headless/headless_loop.h"

#include "app/frame_script.h"
#include "engine/core/engine.h"

namespace app {

int RunHeadless(engine::Engine& engine, float frameDt, FrameScript* script) {
    while (!engine.quitRequested()) {
        if (script && !script->BeforeFrame(engine, frameDt)) break;
        engine.Frame(frameDt);
    }
    return script ? script->ExitCode() : 0;
}

}  // namespace app
