#pragma once
// The level modes' spawn of the player's chosen car ("ChooseCar") from the level
// controller's templates.
#include "engine/core/engine.h"
#include "game/play/game_menu.h"

namespace game {

// A copy of the chosen car at `at`'s position and rotation, or nullptr (logged) when the
// level controller is missing or has no car of that number.
engine::GameObject* SpawnChosenCar(engine::Engine& engine, GameMenu* gm, const engine::GameObject& at);

}  // namespace game
