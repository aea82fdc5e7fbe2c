/*
 * Runs once at scene start: it hands the route to an opponent component on the same object, then
 * moves that object to its place. An empty route or place skips just its own half.
 */
#include "game/play/grid_slot.h"

#include "engine/vehicle/ai_racer_controller.h"

namespace game {

void GridSlot::Start() {
    if (route)
        if (auto* opponent = GetComponent<engine::AIRacerController>()) opponent->path = route.Get();
    if (!at) return;
    // The offset is turned with the place before it is added, so z = -6 stays six metres behind it
    // at whatever heading.
    gameObject()->SetPosition(at->position() + at->rotation() * offset);
    gameObject()->SetRotation(at->rotation());
}

void GridSlot::Describe(engine::Schema<GridSlot>& s) {
    s.Doc("puts its object at a named place when the scene starts, shifted in the place's own frame");
    s.Field("at", &GridSlot::at, "the place");
    s.Field("offset", &GridSlot::offset, "metres: x to the right, y up, z ahead of the place");
    s.Field("route", &GridSlot::route, "the route an opponent on this slot races along");
}

}  // namespace game
