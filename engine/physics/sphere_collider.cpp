/*
 * Describes the ball collider to the reflection schema, the shared collider settings before its
 * own radius.
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

void SphereCollider::Describe(Schema<SphereCollider>& s) {
    s.Doc("a ball-shaped collider");
    DescribeCommon(s);
    s.Field("radius", &SphereCollider::radius, "metres before the object's scale (the largest axis counts)");
}

}  // namespace engine
