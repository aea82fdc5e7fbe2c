/*
 * Finds the scene's GameMenu and copies the car numbered by ChooseCar from its templates into the
 * scene.
 */
#include "game/modes/car_spawn.h"

#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace game {

// A controller found by searching is stored back into gm, so later calls skip the search.
GameMenu* LevelController(engine::Engine& engine, engine::Ref<GameMenu>& gm) {
    if (!gm) gm = engine.FindObjectOfType<GameMenu>();
    return gm.Get();
}

engine::GameObject* SpawnChosenCar(engine::Engine& engine, GameMenu* gm, const engine::GameObject& at) {
    const int c = ProgressStore::Of(engine).ReadInt(key::ChooseCar);
    const engine::GameObject* car = nullptr;
    // A number out of range and an empty slot both leave car null and end in the logged failure.
    if (gm && c >= 0 && static_cast<size_t>(c) < gm->Cars.size()) car = gm->Cars[static_cast<size_t>(c)].Get();
    if (!car) {
        engine.log().Error("no car template for \"ChooseCar\" " + std::to_string(c) + ": nothing spawned");
        return nullptr;
    }
    return engine.Instantiate(*car, at.position(), at.rotation());
}

}  // namespace game
