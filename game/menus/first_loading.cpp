/*
 * Start hands a coroutine to the engine, which waits two seconds and then loads the next scene by
 * name.
 */
#include "game/menus/first_loading.h"

namespace game {

void FirstLoading::Start() { StartSequence(StartScene()); }

TimedSequence FirstLoading::StartScene() {
    co_await Wait(2.f);
    LoadScene("Start Scene");
}

void FirstLoading::Describe(engine::Schema<FirstLoading>& s) {
    s.Doc("the launch scene: loads \"Start Scene\" after 2 s of game time");
}

}  // namespace game
