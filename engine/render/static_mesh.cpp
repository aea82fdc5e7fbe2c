/*
 * Computes the box around a mesh built in code and picks the material a StaticMesh is drawn in.
 * The bounds are stored, so ComputeBounds has to run after the last position is added.
 */
#include "engine/render/static_mesh.h"

#include <algorithm>

#include "engine/render/material.h"

namespace engine {

void MeshGeometry::ComputeBounds() {
    if (positions.empty()) {
        // An empty mesh gets a zero box, since front() needs at least one element.
        boundsMin = boundsMax = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 5 and 8 give 5 to 8,
    // not 0 to 8.
    boundsMin = boundsMax = positions.front();
    for (const Vec3& p : positions) {
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y), std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y), std::max(boundsMax.z, p.z)};
    }
}

Material* StaticMesh::material() const {
    if (Material* shared = sharedMaterial.Get()) return shared;
    return GetComponent<Material>();
}

void StaticMesh::Describe(Schema<StaticMesh>& s) {
    s.Doc("a mesh made in code (a map chunk's merged roads, buildings or props), drawn in its object's Material");
    s.Field("castShadows", &StaticMesh::castShadows, "draws into the sun's shadow map");
    s.Field("receiveShadows", &StaticMesh::receiveShadows, "shows the shadows that fall on it");
    s.Field("drawDistance", &StaticMesh::drawDistance,
            "metres from the eye to its bounds beyond which it is not drawn; 0: at any distance", 0, 1e5);
    s.Field("sharedMaterial", &StaticMesh::sharedMaterial, "the material it is drawn in; none: the one on its object");
}

}  // namespace engine
