#pragma once
// What drives the game frame by frame besides the player: a scenario script. The headless
// runner and the window both step it before every frame.
#include <functional>
#include <string>

namespace engine { class Engine; }

namespace app {

class FrameScript {
public:
    virtual ~FrameScript() = default;
    // Called before each frame of `frameDt` real seconds; false once the script has ended.
    virtual bool BeforeFrame(engine::Engine& engine, float frameDt) = 0;
    // 0 when every expectation held, 1 when one failed, 2 for a script that could not be parsed.
    virtual int ExitCode() const = 0;
    // Set by a front-end that can save what is on screen.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
};

}  // namespace app
