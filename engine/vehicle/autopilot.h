#pragma once
// The scenario runner's `autopilot on|off`: the player's car drives itself along the active
// RacingLine nearest to it (the first of those about as near; where opponents race, their
// line), drifting through tight bends and racing the cars around it.
#include <string>

namespace engine {

class Engine;

// False, with the reason in `whyNot`, when there is no player's car or (to switch it on)
// no racing line in the scene.
bool SetPlayerAutopilot(Engine& engine, bool on, std::string& whyNot);

}  // namespace engine
