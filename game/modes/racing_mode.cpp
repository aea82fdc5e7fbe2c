#include "game/modes/racing_mode.h"

namespace game {

void RacingMode::StartDrifting() {}

void RacingMode::StartRacing() {}

void RacingMode::Describe(engine::Schema<RacingMode>& s) {
    s.Doc("the level mode controller: drift levels and race levels");
    s.Handler("StartDrifting", &RacingMode::StartDrifting);
    s.Handler("StartRacing", &RacingMode::StartRacing);
}

}  // namespace game
