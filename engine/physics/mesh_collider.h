#pragma once
// A collider made of triangles (ground, ramps, walls). Meshes are for things that stand
// still: on a moving body they collide as the convex hull of their vertices.
#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  // local to the object
    std::vector<int> triangles;  // three vertex indices per triangle

    ColliderShape Shape() const override {
        ColliderShape s{ColliderShape::Kind::Mesh, {}};
        s.vertices = &vertices;
        s.triangles = &triangles;
        return s;
    }
    static void Describe(Schema<MeshCollider>& s);
};

}  // namespace engine
