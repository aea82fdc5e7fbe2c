#include "engine/physics/chunk_collider.h"

#include "engine/physics/raycast_hit.h"

namespace engine {

void ChunkCollider::DescribeSurface(int triangle, RaycastHit& hit) const {
    if (triangle < 0 || static_cast<size_t>(triangle) >= surfaces.size()) return;
    const int kind = surfaces[static_cast<size_t>(triangle)];
    hit.surface = kind;
    if (kind >= 0 && static_cast<size_t>(kind) < surfaceGrip.size()) hit.grip = surfaceGrip[static_cast<size_t>(kind)];
}

void ChunkCollider::Describe(Schema<ChunkCollider>& s) {
    s.Doc("a piece of a map's static world as one triangle mesh, with a surface kind per triangle and smoothed edges");
    DescribeCommon(s);
    // Its triangles are made by the map builder, never written in a scene file.
    s.Field("surfaceGrip", &ChunkCollider::surfaceGrip, "tyre grip of each surface kind (1: dry asphalt)");
}

}  // namespace engine
