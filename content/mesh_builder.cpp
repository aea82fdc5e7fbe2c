#include "content/mesh_builder.h"

namespace content {

uint32_t MeshBuilder::Add(const MeshVertex& v) {
    vertices.push_back(v);
    return uint32_t(vertices.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

void MeshBuilder::Append(const MeshBuilder& other, engine::Vec3 offset) {
    auto base = uint32_t(vertices.size());
    for (MeshVertex v : other.vertices) {
        v.position += offset;
        vertices.push_back(v);
    }
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

MeshPtr MeshBuilder::Finish() const {
    auto g = std::make_shared<engine::MeshGeometry>();
    for (const MeshVertex& v : vertices) {
        g->positions.push_back(v.position);
        g->normals.push_back(v.normal);
        g->uvs.insert(g->uvs.end(), {v.u, v.v});
        g->colors.push_back({v.color.r, v.color.g, v.color.b});
    }
    g->indices = indices;
    g->ComputeBounds();
    return g;
}

}  // namespace content
