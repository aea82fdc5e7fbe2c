#pragma once
// Draws a mesh made in code: many shapes merged into one list of triangles (a chunk of a
// map's roads, buildings or trees), in a shared Material (or the one on its own object). An
// object may carry several, one per material, so a chunk of a map is one object. The triangles are
// shared between copies and never change after they are made, so a front-end uploads them
// once. Positions are local to the object; each vertex carries a colour that the material
// multiplies, so one mesh holds buildings of many tints.
#include <memory>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class Material;

struct MeshGeometry {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<float> uvs;     // two a vertex
    std::vector<Vec3> colors;   // one a vertex, 0..1
    std::vector<uint32_t> indices;  // three a triangle
    Vec3 boundsMin, boundsMax;
    // Every face is wound toward the side it is seen from (the side its normals point to), so
    // a front-end may skip faces turned away from the eye.
    bool oneSided = false;

    size_t triangleCount() const { return indices.size() / 3; }
    void ComputeBounds();
};

class StaticMesh : public Component {
public:
    std::shared_ptr<const MeshGeometry> geometry;
    bool castShadows = true;
    bool receiveShadows = true;
    // Metres from the eye to its bounds beyond which it is left out (small details that
    // would be under a pixel); 0: drawn at any distance.
    float drawDistance = 0;
    Ref<Material> sharedMaterial;  // none: the Material on this object

    Material* material() const;

    static void Describe(Schema<StaticMesh>& s);
};

}  // namespace engine
