#pragma once
// One piece of a map's static world as a single triangle mesh: ground, roads, kerbs and the
// buildings and props standing on it, merged. Each triangle names its surface kind, and
// each kind its grip, so a wheel's ray learns whether it is on asphalt or grass. The edges
// between triangles, and the seams with the neighbouring pieces, are smoothed so that cars
// roll and slide over them without tripping. Positions are local to the object.
#include "engine/physics/mesh_collider.h"

namespace engine {

class ChunkCollider : public MeshCollider {
public:
    std::vector<int> surfaces;        // one a triangle: an index into surfaceGrip
    std::vector<float> surfaceGrip;   // tyre grip of each surface kind (1: dry asphalt)
    std::vector<Vec3> neighbours;     // triangles (three points each) of the pieces around

    ColliderShape Shape() const override {
        ColliderShape s = MeshCollider::Shape();
        s.edgeNeighbours = &neighbours;
        return s;
    }
    void DescribeSurface(int triangle, RaycastHit& hit) const override;

    static void Describe(Schema<ChunkCollider>& s);
};

}  // namespace engine
