/*
 * Records the local transforms from an object up to its root and later compares them exactly with
 * the present ones. Without an earlier Take, Changed reports a change.
 */
#include "engine/physics/transform_stamp.h"

namespace engine {

void TransformStamp::Take(const GameObject& object) {
    chain_.clear();
    for (const GameObject* o = &object; o; o = o->parent())
        chain_.push_back({o, o->parent(), o->localPosition, o->localRotation, o->localScale});
}

bool TransformStamp::Changed(const GameObject& object) const {
    const GameObject* o = &object;
    for (const Link& link : chain_) {
        // A matching parent is the next link's object, so `o` is never null inside the loop.
        if (o != link.object || o->parent() != link.parent) return true;
        if (!(o->localPosition == link.position) || !(o->localRotation == link.rotation) || !(o->localScale == link.scale))
            return true;
        o = o->parent();
    }
    return o != nullptr || chain_.empty();
}

}  // namespace engine
