/*
 * Starts the timed scene change first, then dresses the screen with a random tip and background
 * while the wait runs.
 */
#include "game/menus/loading.h"

#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace game {

void Loading::Start() {
    StartSequence(GoToScene());

    if (!help.empty()) {
        int tip = Random().Range(0, static_cast<int>(help.size()));
        // An empty entry in the list simply means no tip this time.
        if (auto* shown = help[static_cast<size_t>(tip)].Get()) shown->SetActive(true);
    }
    // Every background but the last can be drawn; a list of one always shows its only entry.
    if (!BackGrounds.empty() && Background) {
        int picture = Random().Range(0, static_cast<int>(BackGrounds.size()) - 1);
        Background->sprite = BackGrounds[static_cast<size_t>(picture)];
    }
}

TimedSequence Loading::GoToScene() {
    co_await Wait(3.f);
    // The destination is read after the wait, not when the screen opens, so a value written to
    // Place during those three seconds still counts.
    LoadScene(Store().ReadText(key::Place));
}

void Loading::Describe(engine::Schema<Loading>& s) {
    s.Doc("the loading screen: after 3 s of game time loads the scene named by \"Place\"");
    s.Field("help", &Loading::help, "tip objects; one, drawn at random, is shown");
    s.Field("BackGrounds", &Loading::BackGrounds, "background pictures; one of all but the last is shown");
    s.Field("Background", &Loading::Background, "the image that shows the background");
}

}  // namespace game
