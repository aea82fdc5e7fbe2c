/*
 * Builds the edge tables Bullet needs to correct contacts on triangle meshes, and installs the
 * global callback that applies them. MakeEdgeTable runs while a mesh shape is being made; the
 * callback runs later, as Bullet adds contact points on flagged objects, and finds the table
 * through the shape.
 */
#include "engine/physics/internal_edges.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

namespace engine {

namespace {

bool AdjustEdgeContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                       const btCollisionObjectWrapper* w1, int part1, int index1) {
    // Either side may be the mesh, so both orders are tried; Bullet leaves the point alone when
    // the side given first is not a triangle.
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    return true;
}

}  // namespace

std::unique_ptr<btTriangleInfoMap> MakeEdgeTable(btBvhTriangleMeshShape& shape, const std::vector<btScalar>& vertices,
                                                 const std::vector<int>& indices, const std::vector<Vec3>& neighbours) {
    auto table = std::make_unique<btTriangleInfoMap>();
    if (neighbours.size() < 3) {
        btGenerateInternalEdgeInfo(&shape, table.get());
        return table;
    }
    // The table is keyed by triangle number alone (one part), which the wide mesh keeps.
    // The piece's own triangles first, so their numbers are the same in the wider mesh.
    std::vector<btScalar> wideVertices = vertices;
    std::vector<int> wideIndices = indices;
    // Neighbour corners are appended without sharing, numbered after the piece's own: 12 floats
    // are 4 vertices, so the first new corner is 4. Bullet matches edges by position, so shared
    // numbers are not needed.
    int next = static_cast<int>(vertices.size() / 3);
    for (size_t i = 0; i + 2 < neighbours.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) {
            const Vec3& p = neighbours[i + k];
            wideVertices.insert(wideVertices.end(), {p.x, p.y, p.z});
            wideIndices.push_back(next++);
        }
    btTriangleIndexVertexArray wideArray(static_cast<int>(wideIndices.size() / 3), wideIndices.data(),
                                         static_cast<int>(3 * sizeof(int)), static_cast<int>(wideVertices.size() / 3),
                                         wideVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    btBvhTriangleMeshShape wide(&wideArray, true);
    btTriangleInfoMap wideTable;
    btGenerateInternalEdgeInfo(&wide, &wideTable);
    const int own = static_cast<int>(indices.size() / 3);
    for (int i = 0; i < wideTable.size(); ++i) {
        const btHashInt key = wideTable.getKeyAtIndex(i);
        const btTriangleInfo* info = wideTable.getAtIndex(i);
        // Ring triangles only served to shape the seam. With 6 own indices, own is 2, so keys 0
        // and 1 are copied and the rest dropped.
        if (info && key.getUid1() < own) table->insert(key, *info);
    }
    return table;
}

void InstallEdgeContactFix() { gContactAddedCallback = AdjustEdgeContact; }

}  // namespace engine
