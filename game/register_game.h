#pragma once

namespace game {
// Registers every scene script of the game with the engine's type registry.
void RegisterGameComponents();
}
