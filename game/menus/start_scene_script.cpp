#include "game/menus/start_scene_script.h"

#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace game {

void StartSceneScript::Start() { StartSequence(GotoNextScene()); }

TimedSequence StartSceneScript::GotoNextScene() {
    co_await Wait(TimeToNextScene);
    GoToMenu();
}

void StartSceneScript::Skip() { GoToMenu(); }

// Once: a press in the last frame of the display time must not load the loading screen twice.
void StartSceneScript::GoToMenu() {
    if (leaving_) return;
    leaving_ = true;
    Store().WriteText(key::Place, "Main Menu");
    LoadScene("Loading");
}

void StartSceneScript::Describe(engine::Schema<StartSceneScript>& s) {
    s.Doc("the splash scene: after its display time, goes to \"Main Menu\" through the loading screen");
    s.Field("TimeToNextScene", &StartSceneScript::TimeToNextScene, "seconds of game time the splash stays up");
    s.Handler("Skip", &StartSceneScript::Skip);
}

}  // namespace game
