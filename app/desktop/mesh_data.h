#pragma once
// The shapes a MeshRenderer names, made as triangle lists of unit size (the renderer scales
// them by the renderer's size). Each vertex carries a colour that the material multiplies,
// which lets one shape hold a dark tyre around a bright rim. Faces are drawn from both sides,
// so only the normals need care, not the winding.
#include <cstdint>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace desktop {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[3];
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    static MeshData Make(engine::PrimitiveMesh kind);
    static MeshData Box();
    static MeshData Cylinder(int segments);
    static MeshData Sphere(int slices, int stacks);
    static MeshData Plane();
    static MeshData Wheel(int segments);
    static MeshData Wedge();

private:
    void Quad(const engine::Vec3 corners[4], engine::Vec3 normal, float shade = 1);
    void Add(engine::Vec3 p, engine::Vec3 n, float u, float v, float shade);
    // A ring of `segments` side faces about `axis` (0 = X, 1 = Y) from a to b.
    void Tube(int axis, float radiusA, float a, float radiusB, float b, int segments, float shade, bool inward);
    // A flat ring between two radii (a full disc for inner 0) facing +axis or -axis.
    void Disc(int axis, float at, float inner, float radius, float facing, int segments, float shade);
};

}  // namespace desktop
