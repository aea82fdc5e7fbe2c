#include "game/play/game_menu.h"

#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "game/menus/main_menu.h"
#include "game/modes/openworld_mode.h"
#include "game/modes/racing_mode.h"

namespace game {

void GameMenu::Start() {
    MainMenu::Resolotion(engine());
    ModeSetting();
}

void GameMenu::ModeSetting() {
    const std::string mode = Store().ReadText(key::Mode);
    auto* racing = engine().FindObjectOfType<RacingMode>();
    auto* open = engine().FindObjectOfType<OpenworldMode>();
    if (mode == "OpenWorld") {
        if (racing) racing->gameObject()->SetActive(false);
        if (open) open->StartOpen();
    }
    if (mode == "DriftMode") {
        if (open) open->gameObject()->SetActive(false);
        if (racing) racing->StartDrifting();
    }
    if (mode == "RacingMode") {
        if (open) open->gameObject()->SetActive(false);
        if (racing) racing->StartRacing();
    }
}

void GameMenu::CarInstantiate() {}

void GameMenu::Describe(engine::Schema<GameMenu>& s) {
    s.Doc("the level's controller: level start, mode dispatch and the spawned car's setup");
    s.Handler("ModeSetting", &GameMenu::ModeSetting);
    s.Handler("CarInstantiate", &GameMenu::CarInstantiate);
}

}  // namespace game
