/*
 * Sorts triangles into a square grid of chunks centred on the origin, as drawn meshes keyed by
 * material and as collision lists. Quad, QuadFacing, Box and Crown cut their shapes into triangles
 * that end in Triangle and Collide, while SmoothQuad writes its own shared corners. They all
 * append to chunks_, so Finish comes last: it moves the filled chunks out.
 */
#include "content/map_mesh.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Vec3;

// Rounding up covers the whole map: size 1000 with chunks of 128 gives 7.8, so 8 columns and 64
// chunks, the last column and row reaching past the edge.
MapMesh::MapMesh(float size, float chunk)
    : half_(size / 2), chunk_(chunk), columns_(std::max(1, static_cast<int>(std::ceil(size / chunk)))) {
    chunks_.resize(static_cast<size_t>(columns_ * columns_));
    for (int r = 0; r < columns_; ++r)
        for (int c = 0; c < columns_; ++c) {
            chunks_[static_cast<size_t>(r * columns_ + c)].column = c;
            chunks_[static_cast<size_t>(r * columns_ + c)].row = r;
        }
}

// Row-major index of the cell under (x, z). The clamp keeps points on or beyond the edge in a
// border chunk: with size 1024 and chunk 128, x = 512 gives cell 8, which becomes 7.
int MapMesh::ChunkAt(float x, float z) const {
    auto cell = [&](float v) {
        int i = static_cast<int>(std::floor((v + half_) / chunk_));
        return std::clamp(i, 0, columns_ - 1);
    };
    return cell(z) * columns_ + cell(x);
}

BuiltChunk& MapMesh::ChunkOf(Vec3 p) { return chunks_[static_cast<size_t>(ChunkAt(p.x, p.z))]; }

engine::MeshGeometry& MapMesh::MeshOf(BuiltChunk& chunk, int material) {
    auto& mesh = chunk.meshes[material];
    // The lookup above leaves a null pointer for a new material, so its mesh is made on first use.
    if (!mesh) mesh = std::make_shared<engine::MeshGeometry>();
    return *mesh;
}

void MapMesh::Collide(BuiltChunk& chunk, Vec3 a, Vec3 b, Vec3 c, int surface) {
    // Solid triangles get lists of their own, without a surface kind. In the other lists surfaces
    // must grow by one per triangle to stay in step with the indices.
    if (surface == static_cast<int>(Surface::Solid)) {
        int first = static_cast<int>(chunk.solidVertices.size());
        chunk.solidVertices.insert(chunk.solidVertices.end(), {a, b, c});
        chunk.solidTriangles.insert(chunk.solidTriangles.end(), {first, first + 1, first + 2});
        return;
    }
    int base = static_cast<int>(chunk.vertices.size());
    chunk.vertices.insert(chunk.vertices.end(), {a, b, c});
    chunk.triangles.insert(chunk.triangles.end(), {base, base + 1, base + 2});
    chunk.surfaces.push_back(surface);
}

void MapMesh::Triangle(Vec3 a, Vec3 b, Vec3 c, int material, Vec3 colour, int surface, bool collide, Vec3 anchor) {
    BuiltChunk& chunk = ChunkOf(anchor);
    // A negative material means collision only: nothing is drawn and triangles_ does not count it.
    if (material >= 0) {
        engine::MeshGeometry& m = MeshOf(chunk, material);
        // One flat normal for the three corners, taken from their winding, so swapping two corners
        // also turns the lighting.
        Vec3 n = engine::Cross(b - a, c - a).Normalized();
        auto base = static_cast<uint32_t>(m.positions.size());
        for (Vec3 p : {a, b, c}) {
            m.positions.push_back(p);
            m.normals.push_back(n);
            m.uvs.insert(m.uvs.end(), {0, 0});
            m.colors.push_back(colour);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        ++triangles_;
    }
    if (collide) Collide(chunk, a, b, c, surface);
}

void MapMesh::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int material, Vec3 colour, int surface, bool collide) {
    // Both halves use this centre as their anchor, so a face across a chunk border stays in one
    // chunk.
    Vec3 centre = (a + b + c + d) * 0.25f;
    // Lying faces look up, whichever way round they were given.
    if (Vec3 n = engine::Cross(b - a, c - a).Normalized(); n.y < -0.5f) std::swap(b, d);
    Triangle(a, b, c, material, colour, surface, collide, centre);
    Triangle(a, c, d, material, colour, surface, collide, centre);
}

void MapMesh::QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, int material, Vec3 colour, int surface,
                         bool collide) {
    const Vec3 centre = (a + b + c + d) * 0.25f;
    // Only the drawn faces turn: the collider keeps the order it was given.
    if (collide) {
        Collide(ChunkOf(centre), a, b, c, surface);
        Collide(ChunkOf(centre), a, c, d, surface);
    }
    // Swapping b and d walks the face a-d-c-b instead of a-b-c-d. Triangle is then told not to
    // collide, as the collider is already in.
    if (engine::Dot(engine::Cross(b - a, c - a), outward) < 0) std::swap(b, d);
    Triangle(a, b, c, material, colour, surface, false, centre);
    Triangle(a, c, d, material, colour, surface, false, centre);
}

void MapMesh::SmoothQuad(const Vec3 p[4], const Vec3 n[4], int material, Vec3 colour, int surface, bool collide) {
    Vec3 centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
    BuiltChunk& chunk = ChunkOf(centre);
    // There is no collision-only case here as in Triangle, so material must be a real index.
    engine::MeshGeometry& m = MeshOf(chunk, material);
    auto base = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(p[i]);
        m.normals.push_back(n[i]);
        m.uvs.insert(m.uvs.end(), {0, 0});
        m.colors.push_back(colour);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    triangles_ += 2;
    if (collide) {
        Collide(chunk, p[0], p[1], p[2], surface);
        Collide(chunk, p[0], p[2], p[3], surface);
    }
}

void MapMesh::Box(Vec3 base, Vec3 size, float yaw, int sides, int top, Vec3 colour, bool collide, int bottom) {
    const float r = yaw * 3.14159265f / 180.f;
    // The box's own x and z axes after the turn: at yaw 90 they are (0, 0, -1) and (1, 0, 0).
    const Vec3 ax{std::cos(r), 0, -std::sin(r)}, az{std::sin(r), 0, std::cos(r)};
    const Vec3 hx = ax * (size.x / 2), hz = az * (size.z / 2), up{0, size.y, 0};
    const Vec3 c[4] = {base - hx - hz, base + hx - hz, base + hx + hz, base - hx + hz};
    const int solid = static_cast<int>(Surface::Solid);
    for (int i = 0; i < 4; ++i) {
        Vec3 a = c[i], b = c[(i + 1) % 4];
        // Starting from b makes the normal point out of the box. A side picks its chunk by its own
        // centre, so a box on a border can be spread over several.
        Quad(b, a, a + up, b + up, sides, colour, solid, collide);
    }
    Quad(c[0] + up, c[3] + up, c[2] + up, c[1] + up, top, colour, solid, collide);
    // Looking down, which a lying Quad would turn up.
    if (bottom != kNoBottom) {
        Triangle(c[0], c[1], c[2], bottom, colour, solid, collide, base);
        Triangle(c[0], c[2], c[3], bottom, colour, solid, collide, base);
    }
}

void MapMesh::Crown(Vec3 base, float radius, float height, int segments, int material, Vec3 colour) {
    const Vec3 tip = base + Vec3{0, height, 0}, bottom = base + Vec3{0, height * 0.2f, 0};
    const Vec3 middle = base + Vec3{0, height * 0.4f, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 p0 = middle + Vec3{radius * std::cos(a0), 0, radius * std::sin(a0)};
        Vec3 p1 = middle + Vec3{radius * std::cos(a1), 0, radius * std::sin(a1)};
        // Anchoring at base keeps the whole crown in one chunk. With height 10 the ring lies at 4,
        // the lower point at 2 and the tip at 10.
        Triangle(p0, tip, p1, material, colour, 0, false, base);
        Triangle(p1, bottom, p0, material, colour * 0.8f, 0, false, base);
    }
}

void MapMesh::Finish(BuiltMap& out) {
    for (BuiltChunk& chunk : chunks_)
        for (auto& [material, mesh] : chunk.meshes) {
            mesh->ComputeBounds();
            // Faces are wound the way their normals point, and lying ones look up.
            mesh->oneSided = true;
        }
    // Dropping empty chunks means a position in out.chunks no longer gives the cell; column and
    // row still do.
    out.chunks.clear();
    for (BuiltChunk& chunk : chunks_)
        if (!chunk.triangles.empty() || !chunk.solidTriangles.empty() || !chunk.meshes.empty()) out.chunks.push_back(std::move(chunk));
    out.triangleCount = triangles_;
}

}  // namespace content
