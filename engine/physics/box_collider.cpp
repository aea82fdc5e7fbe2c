/*
 * Exposes the box's size and the shared collider settings, with their descriptions, through
 * reflection.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    s.Doc("a box-shaped collider");
    DescribeCommon(s);
    s.Field("size", &BoxCollider::size, "full extent in metres before the object's scale");
}

}  // namespace engine
