/*
 * Registers the mesh collider's fields with the schema, the shared collider fields first, then the
 * points and their triangle indices.
 */
#include "engine/physics/mesh_collider.h"

namespace engine {

void MeshCollider::Describe(Schema<MeshCollider>& s) {
    s.Doc("a collider made of triangles, for ground, ramps and walls that stand still");
    DescribeCommon(s);
    s.Field("vertices", &MeshCollider::vertices, "corner points, local to the object");
    s.Field("triangles", &MeshCollider::triangles, "three indices into vertices per triangle");
}

}  // namespace engine
