/*
 * Builds simple shapes by adding vertices and triangles to the end of a caller's MeshBuilder, so
 * several can share one mesh. Boxes are worked out as hexahedra, and the faces of hexahedra and
 * the sides of extrusions go through FlatQuad, which gives each face four vertices of its own so
 * that edges stay sharp. Which side is out is recorded in the normals, not in the winding, and a
 * one-sided MeshBuilder::Finish relies on those normals to turn the triangles.
 */
#include "content/mesh_shapes.h"

#include <cmath>

namespace content {

using engine::Color;
using Mesh = MeshBuilder;
using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265f;

uint32_t Vertex(Mesh& m, Vec3 p, Vec3 n, float u, float v, Color c) {
    MeshVertex vx;
    vx.position = p;
    vx.normal = n;
    vx.u = u;
    vx.v = v;
    vx.color = c;
    return m.Add(vx);
}

void FlatQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color) {
    // The cross product's sign depends on the corner order, so the normal is flipped when it
    // points against `outward`, of which the direction counts and not the length.
    Vec3 n = engine::Cross(b - a, d - a).Normalized();
    if (engine::Dot(n, outward) < 0) n = -n;
    uint32_t i0 = Vertex(m, a, n, 0, 0, color), i1 = Vertex(m, b, n, 1, 0, color);
    uint32_t i2 = Vertex(m, c, n, 1, 1, color), i3 = Vertex(m, d, n, 0, 1, color);
    m.Triangle(i0, i1, i2);
    m.Triangle(i0, i2, i3);
}
}  // namespace

void AddBox(Mesh& m, Vec3 c, Vec3 s, Color color) {
    Vec3 h = s * 0.5f;
    Vec3 corners[8] = {{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
                       {c.x + h.x, c.y - h.y, c.z + h.z}, {c.x - h.x, c.y - h.y, c.z + h.z},
                       {c.x - h.x, c.y + h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z - h.z},
                       {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z}};
    AddHexahedron(m, corners, color);
}

void AddHexahedron(Mesh& m, const Vec3 p[8], Color color) {
    Vec3 centre;
    for (int i = 0; i < 8; ++i) centre += p[i];
    centre = centre / 8.f;
    // In a convex solid the way from the centre to a face's middle points out, so the corner lists
    // below need not agree on a winding.
    auto face = [&](int a, int b, int c, int d) {
        Vec3 mid = (p[a] + p[b] + p[c] + p[d]) * 0.25f;
        FlatQuad(m, p[a], p[b], p[c], p[d], mid - centre, color);
    };
    face(0, 1, 2, 3);
    face(4, 5, 6, 7);
    for (int i = 0; i < 4; ++i) face(i, (i + 1) % 4, 4 + (i + 1) % 4, 4 + i);
}

void AddExtrusion(Mesh& m, const std::vector<Vec3>& profile, float x0, float x1, Color color) {
    const size_t n = profile.size();
    Vec3 centre;
    for (const Vec3& p : profile) centre += p;
    centre = centre / float(n);
    for (size_t i = 0; i < n; ++i) {
        Vec3 a = profile[i], b = profile[(i + 1) % n];
        Vec3 mid = (a + b) * 0.5f;
        FlatQuad(m, {x0, a.y, a.z}, {x0, b.y, b.z}, {x1, b.y, b.z}, {x1, a.y, a.z}, mid - centre, color);
    }
    for (float x : {x0, x1}) {
        Vec3 facing{x < (x0 + x1) / 2 ? -1.f : 1.f, 0, 0};
        uint32_t c = Vertex(m, {x, centre.y, centre.z}, facing, 0.5f, 0.5f, color);
        for (size_t i = 0; i < n; ++i) {
            const Vec3 &a = profile[i], &b = profile[(i + 1) % n];
            m.Triangle(c, Vertex(m, {x, a.y, a.z}, facing, 0, 0, color), Vertex(m, {x, b.y, b.z}, facing, 1, 0, color));
        }
    }
}

void AddLathe(Mesh& m, const std::vector<std::pair<float, float>>& profile, int segments, Color color) {
    const size_t n = profile.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        auto [xa, ra] = profile[i];
        auto [xb, rb] = profile[i + 1];
        // The profile's own normal, turned with it.
        float dx = xb - xa, dr = rb - ra, len = std::sqrt(dx * dx + dr * dr);
        if (len < 1e-6f) continue;
        float nx = -dr / len, nr = dx / len;
        // A band's normal points away from the axis. A flat step has nr 0 and faces away from x =
        // 0 instead: from (0.1, 0.2) to (0.1, 0.3) nx starts as -1 and becomes 1.
        if (nr < 0 || (nr == 0 && nx * (xa + xb) < 0)) nx = -nx, nr = -nr;
        uint32_t base = uint32_t(m.vertices.size());
        // One column more than `segments`: the last lies on the first but carries u = 1, so the
        // texture does not run backwards over the closing segment.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments), c = std::cos(a), sn = std::sin(a);
            Vec3 normal{nx, nr * sn, nr * c};
            Vertex(m, {xa, ra * sn, ra * c}, normal, float(s) / float(segments), 0, color);
            Vertex(m, {xb, rb * sn, rb * c}, normal, float(s) / float(segments), 1, color);
        }
        for (int s = 0; s < segments; ++s) {
            uint32_t k = base + uint32_t(s) * 2;
            m.Triangle(k, k + 1, k + 3);
            m.Triangle(k, k + 3, k + 2);
        }
    }
}

void AddDisc(Mesh& m, float x, float inner, float outer, int segments, float facing, Color color) {
    Vec3 n{facing, 0, 0};
    uint32_t base = uint32_t(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments), c = std::cos(a), sn = std::sin(a);
        Vertex(m, {x, inner * sn, inner * c}, n, 0.5f + 0.5f * c * inner / outer, 0.5f + 0.5f * sn * inner / outer,
               color);
        Vertex(m, {x, outer * sn, outer * c}, n, 0.5f + 0.5f * c, 0.5f + 0.5f * sn, color);
    }
    for (int s = 0; s < segments; ++s) {
        // With inner 0 the inner vertices all fall on the centre, and the second triangle of each
        // pair has no area.
        uint32_t k = base + uint32_t(s) * 2;
        m.Triangle(k, k + 1, k + 3);
        m.Triangle(k, k + 3, k + 2);
    }
}

}  // namespace content
