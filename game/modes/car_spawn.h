#pragma once
// The level modes' spawn of the player's chosen car ("ChooseCar") from the level
// controller's templates.
#include "engine/core/engine.h"
#include "game/play/game_menu.h"

namespace game {

// The level controller a mode names, or else the scene's: a mode placed as a prefab cannot
// name an object outside itself.
GameMenu* LevelController(engine::Engine& engine, engine::Ref<GameMenu>& gm);

// A copy of the chosen car at `at`'s position and rotation, or nullptr (logged) when the
// level controller is missing or has no car of that number.
engine::GameObject* SpawnChosenCar(engine::Engine& engine, GameMenu* gm, const engine::GameObject& at);

}  // namespace game
