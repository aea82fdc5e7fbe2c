#include "game/modes/openworld_mode.h"

namespace game {

void OpenworldMode::StartOpen() {}

void OpenworldMode::Describe(engine::Schema<OpenworldMode>& s) {
    s.Doc("free driving: the car at a random spawn point, drift chains paid at once");
    s.Handler("StartOpen", &OpenworldMode::StartOpen);
}

}  // namespace game
