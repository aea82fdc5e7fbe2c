#include "game/register_game.h"

#include "engine/core/reflection.h"

namespace game {

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& types = engine::TypeRegistry::Instance();
    (void)types;
}

}  // namespace game
