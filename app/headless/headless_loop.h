#pragma once
namespace engine { class Engine; }

namespace app {
class FrameScript;
// Runs frames of `frameDt` until the script ends or the game quits; returns the exit status.
int RunHeadless(engine::Engine& engine, float frameDt, FrameScript* script);
}  // namespace app
