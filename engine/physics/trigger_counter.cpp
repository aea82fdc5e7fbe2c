/*
 * Counts arrivals and departures reported by trigger events; both handlers apply the same tag
 * test, so the counts cover the same kind of object.
 */
#include "engine/physics/trigger_counter.h"

namespace engine {

void TriggerCounter::OnTriggerEnter(const Collision& other) {
    if (!tag.empty() && !other.CompareTag(tag)) return;
    ++entries;
    ++inside;
}

void TriggerCounter::OnTriggerExit(const Collision& other) {
    if (!tag.empty() && !other.CompareTag(tag)) return;
    ++exits;
    // Stops at zero, as an exit can come without a counted entry, for instance when `tag` was
    // changed in between.
    if (inside > 0) --inside;
}

void TriggerCounter::Describe(Schema<TriggerCounter>& s) {
    s.Doc("counts what enters and leaves the trigger volumes of its object");
    s.Field("tag", &TriggerCounter::tag, "only colliders with this tag (or whose body has it) count; empty: all");
    s.State("entries", &TriggerCounter::entries, "arrivals so far");
    s.State("exits", &TriggerCounter::exits, "departures so far");
    s.State("inside", &TriggerCounter::inside, "how many are inside now");
}

}  // namespace engine
