#pragma once
// Smooth edges for static triangle meshes. A body sliding over a mesh can catch the edge
// between two triangles, or the seam between two meshes, and be thrown up; Bullet corrects
// such contacts from a table of each edge's neighbouring triangle. The table of a piece of
// a map is made from its own triangles plus a ring of the triangles around it, so its seams
// are smooth too. Internal to engine/physics.
#include <memory>
#include <vector>

#include "engine/physics/bullet_convert.h"

class btTriangleInfoMap;

namespace engine {

// The edge table of `shape`, whose triangles are `indices` into `vertices` (x, y, z each),
// taking into account `neighbours` (three points a triangle, in the shape's space).
std::unique_ptr<btTriangleInfoMap> MakeEdgeTable(btBvhTriangleMeshShape& shape, const std::vector<btScalar>& vertices,
                                                 const std::vector<int>& indices, const std::vector<Vec3>& neighbours);

// Lets Bullet correct the contacts on objects flagged CF_CUSTOM_MATERIAL_CALLBACK (once).
void InstallEdgeContactFix();

}  // namespace engine
