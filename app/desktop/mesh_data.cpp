/*
 * Generates the primitive shapes as vertex and index lists, centred on the origin and reaching 0.5
 * from it along the axes they extend in. Make picks a generator, which appends pieces to a fresh
 * mesh through Quad, Tube and Disc, and these write their vertices through Add. Each piece notes
 * the vertex count before it appends and offsets its indices by that, so pieces can follow one
 * another in any order. Pieces share no vertices, which keeps the edges between them hard.
 */
#include "app/desktop/mesh_data.h"

#include <cmath>

namespace desktop {

using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265f;

// A point on a circle about `axis` at distance `along` on that axis.
Vec3 Around(int axis, float angle, float radius, float along) {
    float c = std::cos(angle) * radius, s = std::sin(angle) * radius;
    // Angle 0 points along +Z for axis 0 and along +X otherwise; any axis other than 0 is taken as
    // Y.
    return axis == 0 ? Vec3{along, s, c} : Vec3{c, along, s};
}
}  // namespace

void MeshData::Add(Vec3 p, Vec3 n, float u, float v, float shade) {
    vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {shade, shade, shade}});
}

// The corners must go round the outline, since both triangles share the diagonal from c[0] to
// c[2]. The caller's winding is kept, and c[3] gets texture corner (0, 0).
void MeshData::Quad(const Vec3 c[4], Vec3 n, float shade) {
    auto base = uint32_t(vertices.size());
    Add(c[0], n, 0, 1, shade);
    Add(c[1], n, 1, 1, shade);
    Add(c[2], n, 1, 0, shade);
    Add(c[3], n, 0, 0, shade);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData MeshData::Make(engine::PrimitiveMesh kind) {
    switch (kind) {
        case engine::PrimitiveMesh::Box: return Box();
        case engine::PrimitiveMesh::Cylinder: return Cylinder(24);
        case engine::PrimitiveMesh::Sphere: return Sphere(20, 12);
        case engine::PrimitiveMesh::Plane: return Plane();
        case engine::PrimitiveMesh::Wheel: return Wheel(24);
        case engine::PrimitiveMesh::Wedge: return Wedge();
    }
    // Reached when the value matches none of the cases, so an unknown kind still gives something
    // to draw.
    return Box();
}

MeshData MeshData::Box() {
    MeshData m;
    const float h = 0.5f;
    // Each face listed counter-clockwise as seen from outside (front faces are CCW in GL).
    Vec3 faces[6][4] = {
        {{h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}},      // +X
        {{-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}},  // -X
        {{-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}},      // +Y
        {{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}},  // -Y
        {{h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}},      // +Z
        {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}},  // -Z
    };
    Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) m.Quad(faces[f], normals[f]);
    return m;
}

MeshData MeshData::Plane() {
    MeshData m;
    Vec3 c[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    // Seen from above the corners run clockwise in this frame, so list them the other way.
    Vec3 up[4] = {c[3], c[2], c[1], c[0]};
    m.Quad(up, {0, 1, 0});
    return m;
}

MeshData MeshData::Wedge() {
    MeshData m;
    const float h = 0.5f;
    // Full height at the back (-Z), down to the floor at the front (+Z).
    Vec3 bl{-h, -h, -h}, br{h, -h, -h}, fl{-h, -h, h}, fr{h, -h, h}, tl{-h, h, -h}, tr{h, h, -h};
    Vec3 back[4] = {bl, br, tr, tl};
    m.Quad(back, {0, 0, -1});
    Vec3 bottom[4] = {fl, fr, br, bl};
    m.Quad(bottom, {0, -1, 0});
    Vec3 slope[4] = {tl, tr, fr, fl};
    // The slope drops one unit in Y over one unit in Z, so its normal leans equally up and
    // forward, about (0, 0.707, 0.707).
    m.Quad(slope, Vec3{0, 1, 1}.Normalized());
    // The two ends are triangles, which Quad can't make. Each gets three vertices of its own so
    // its flat normal doesn't blend with the neighbouring faces.
    auto side = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        auto base = uint32_t(m.vertices.size());
        m.Add(a, n, 0, 1, 1);
        m.Add(b, n, 1, 1, 1);
        m.Add(c, n, 0, 0, 1);
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    };
    side(br, fr, tr, {1, 0, 0});
    side(fl, bl, tl, {-1, 0, 0});
    return m;
}

// Vertices go in pairs, one on the ring at a and one on the ring at b. The last pair repeats the
// positions of the first but has u = 1 instead of 0, so the texture doesn't run backwards across
// the seam: 24 segments make 50 vertices and 144 indices. Normals are purely radial, so they match
// the surface only when both radii are equal.
void MeshData::Tube(int axis, float ra, float a, float rb, float b, int segments, float shade, bool inward) {
    auto base = uint32_t(vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float ang = 2 * kPi * float(i) / float(segments);
        Vec3 n = Around(axis, ang, 1, 0);
        if (inward) n = -n;
        float u = float(i) / float(segments);
        Add(Around(axis, ang, ra, a), n, u, 1, shade);
        Add(Around(axis, ang, rb, b), n, u, 0, shade);
    }
    for (int i = 0; i < segments; ++i) {
        // k and k + 1 are this pair, k + 2 and k + 3 the next one; the extra pair at the seam
        // means the last segment needs no wrap-around.
        uint32_t k = base + uint32_t(i) * 2;
        indices.insert(indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    }
}

// Uses the same paired layout as Tube, with the inner ring first. For inner 0 that ring collapses
// onto the centre and one triangle of each segment has no area. The value of facing goes straight
// into the normal, so it has to be 1 or -1, and radius must not be zero because the texture
// coordinates divide by it.
void MeshData::Disc(int axis, float at, float inner, float radius, float facing, int segments, float shade) {
    Vec3 n = axis == 0 ? Vec3{facing, 0, 0} : Vec3{0, facing, 0};
    auto base = uint32_t(vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float ang = 2 * kPi * float(i) / float(segments);
        float c = std::cos(ang), sn = std::sin(ang);
        // Scaling by inner / radius lays the texture flat over the ring: with radii 0.32 and 0.5,
        // the inner edge at angle 0 gets u = 0.5 + 0.5 * 0.64 = 0.82. A full disc is darkened to
        // 0.6 of its shade at the centre.
        Add(Around(axis, ang, inner, at), n, 0.5f + 0.5f * c * inner / radius, 0.5f + 0.5f * sn * inner / radius,
            shade * (inner > 0 ? 1.f : 0.6f));
        Add(Around(axis, ang, radius, at), n, 0.5f + 0.5f * c, 0.5f + 0.5f * sn, shade);
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t k = base + uint32_t(i) * 2;
        indices.insert(indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    }
}

MeshData MeshData::Cylinder(int segments) {
    MeshData m;
    m.Tube(1, 0.5f, -0.5f, 0.5f, 0.5f, segments, 1, false);
    m.Disc(1, 0.5f, 0, 0.5f, 1, segments, 1);
    m.Disc(1, -0.5f, 0, 0.5f, -1, segments, 1);
    return m;
}

MeshData MeshData::Wheel(int segments) {
    MeshData m;
    const float tyre = 0.08f, rim = 0.32f, half = 0.5f, inset = 0.06f;
    m.Tube(0, 0.5f, -half, 0.5f, half, segments, tyre, false);
    // The side sign mirrors both the positions and the facing. For side 1 the sidewall sits at x =
    // 0.5 and the rim face at x = 0.44, joined by a short tube whose normals point at the axle
    // because it is seen from within.
    for (float side : {-1.f, 1.f}) {
        float at = side * half;
        // Sidewall from the tread to the rim's edge, then the rim set in a little.
        m.Disc(0, at, rim, 0.5f, side, segments, tyre);
        m.Tube(0, rim, at - side * inset, rim, at, segments, tyre, true);
        m.Disc(0, at - side * inset, 0, rim, side, segments, 1);
    }
    return m;
}

// Rows run from the top pole to the bottom one, each with slices + 1 vertices so that the seam has
// both u = 0 and u = 1. Make's 20 by 12 sphere has 21 * 13 = 273 vertices and 1440 indices.
MeshData MeshData::Sphere(int slices, int stacks) {
    MeshData m;
    for (int j = 0; j <= stacks; ++j) {
        float phi = kPi * float(j) / float(stacks);
        for (int i = 0; i <= slices; ++i) {
            float th = 2 * kPi * float(i) / float(slices);
            Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            m.Add(n * 0.5f, n, float(i) / float(slices), float(j) / float(stacks), 1);
        }
    }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            // b lies straight below a, one row of slices + 1 further on. At each pole one triangle
            // of the pair has no area, as a whole row shares that point.
            auto a = uint32_t(j * (slices + 1) + i), b = a + uint32_t(slices + 1);
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

}  // namespace desktop
