#pragma once
// A place on a starting grid: puts its object at a named place of the map when the scene
// starts, shifted in that place's own frame (behind the line, whatever way it faces), and sets
// the route an opponent on it races along.
#include "engine/vehicle/racing_line.h"
#include "game/core/script.h"

namespace game {

class GridSlot : public Script {
public:
    engine::Ref<engine::GameObject> at;
    engine::Vec3 offset;  // metres: x to the right, y up, z ahead of the place
    engine::Ref<engine::RacingLine> route;  // none: the opponent keeps its own

    void Start() override;
    static void Describe(engine::Schema<GridSlot>& s);
};

}  // namespace game
