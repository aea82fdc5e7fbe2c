#pragma once
// A control's way out of a scene that has no controller of its own for it (the showroom, the
// street race): stores the next scene and goes there through the loading screen.
#include "game/core/script.h"

namespace game {

class SceneChange : public Script {
public:
    void GoTo(std::string SceneName);
    static void Describe(engine::Schema<SceneChange>& s);
};

}  // namespace game
