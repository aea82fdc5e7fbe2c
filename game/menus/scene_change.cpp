/*
 * Stores the requested scene under Place, then loads the loading screen; the write comes first
 * because that screen reads it.
 */
#include "game/menus/scene_change.h"

#include "game/core/keys.h"
#include "game/core/progress_store.h"

namespace game {

void SceneChange::GoTo(std::string SceneName) {
    Store().WriteText(key::Place, SceneName);
    LoadScene("Loading");
}

void SceneChange::Describe(engine::Schema<SceneChange>& s) {
    s.Doc("leaves for another scene through the loading screen");
    s.Handler("GoTo", &SceneChange::GoTo);
}

}  // namespace game
