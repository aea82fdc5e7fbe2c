/*
 * Collects vertices and triangle indices, then turns them into a MeshGeometry. The face helpers
 * take half-open ranges of positions in indices, not vertex numbers, and append their new
 * triangles at the end. Finish may turn faces to match their normals, so ranges that must keep
 * their winding are recorded in kept_ beforehand.
 */
#include "content/mesh_builder.h"

#include <utility>

namespace content {

uint32_t MeshBuilder::Add(const MeshVertex& v) {
    vertices.push_back(v);
    return uint32_t(vertices.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

void MeshBuilder::AddBackFaces(size_t first, size_t end) {
    for (size_t t = first; t + 2 < end; t += 3) {
        uint32_t corner[3];
        for (int k = 0; k < 3; ++k) {
            // A copy, because the front keeps its normal and Add may move the vertex storage.
            MeshVertex v = vertices[indices[t + size_t(k)]];
            v.normal = v.normal * -1.f;
            corner[k] = Add(v);
        }
        // Swapping the last two corners reverses the winding to match the turned normals.
        Triangle(corner[0], corner[2], corner[1]);
    }
}

void MeshBuilder::KeepWinding(size_t first, size_t end) { kept_.push_back({first, end}); }

bool MeshBuilder::Kept(size_t index) const {
    for (const auto& [first, end] : kept_)
        if (index >= first && index < end) return true;
    return false;
}

void MeshBuilder::AddInsideFaces(size_t first, size_t end) {
    const size_t from = indices.size();
    for (size_t t = first; t + 2 < end; t += 3) {
        // The new faces reuse the same vertices, so they are lit like the outside though wound the
        // other way.
        uint32_t i[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const engine::Vec3 a = vertices[i[0]].position, b = vertices[i[1]].position, c = vertices[i[2]].position;
        const engine::Vec3 n = vertices[i[0]].normal + vertices[i[1]].normal + vertices[i[2]].normal;
        // Wound away from the normals the face is lit by.
        if (engine::Dot(engine::Cross(b - a, c - a), n) > 0) std::swap(i[1], i[2]);
        Triangle(i[0], i[1], i[2]);
    }
    // Without this, a one-sided Finish would turn these faces back to the outside.
    KeepWinding(from, indices.size());
}

void MeshBuilder::Append(const MeshBuilder& other, engine::Vec3 offset) {
    // Read before anything is added: with 100 vertices here, the other builder's index 2 becomes
    // 102.
    auto base = uint32_t(vertices.size());
    for (MeshVertex v : other.vertices) {
        v.position += offset;
        vertices.push_back(v);
    }
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

MeshPtr MeshBuilder::Finish(bool oneSided) const {
    auto g = std::make_shared<engine::MeshGeometry>();
    for (const MeshVertex& v : vertices) {
        g->positions.push_back(v.position);
        g->normals.push_back(v.normal);
        g->uvs.insert(g->uvs.end(), {v.u, v.v});
        g->colors.push_back({v.color.r, v.color.g, v.color.b});
    }
    // Works on a copy, so the builder is unchanged and can be finished again with the other
    // setting.
    g->indices = indices;
    // Each face turned to the side its corners' normals point to: that is the side it is lit
    // and seen from, so the faces turned away from the eye can be skipped.
    for (size_t t = 0; oneSided && t + 2 < g->indices.size(); t += 3) {
        // Positions match those in kept_ because the indices were copied in order; a triangle is
        // judged by its first one.
        if (Kept(t)) continue;
        uint32_t* i = &g->indices[t];
        const engine::Vec3 a = g->positions[i[0]], b = g->positions[i[1]], c = g->positions[i[2]];
        const engine::Vec3 n = g->normals[i[0]] + g->normals[i[1]] + g->normals[i[2]];
        if (engine::Dot(engine::Cross(b - a, c - a), n) < 0) std::swap(i[1], i[2]);
    }
    g->oneSided = oneSided;
    g->ComputeBounds();
    return g;
}

}  // namespace content
