#include "game/register_game.h"

#include "engine/core/reflection.h"
#include "game/menus/first_loading.h"
#include "game/menus/loading.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_audio.h"
#include "game/menus/start_scene_script.h"

namespace game {

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& types = engine::TypeRegistry::Instance();
    types.Add<FirstLoading>("FirstLoading");
    types.Add<StartSceneScript>("StartSceneScript");
    types.Add<Loading>("Loading");
    types.Add<MainMenu>("MainMenu");
    types.Add<mainMenuAudio>("mainMenuAudio");
}

}  // namespace game
