#include "content/car_parts.h"

#include <algorithm>
#include <cmath>

#include "content/mesh_shapes.h"

namespace content {

using engine::Color;
using Mesh = MeshBuilder;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 16;

struct WheelStyle {
    float width;      // tread, metres
    float rim;        // rim radius as a share of the wheel's: low is a tall sidewall
    int spokes;       // 0: a pressed disc with holes
    float spokeRoot, spokeTip;  // spoke widths at the hub and at the rim, metres
    float dish;       // how deep the face sits inside the rim, metres
    float lip;        // polished lip, metres
    Color face, lipColor;
    float twist;      // spokes sweep by this many radians to the rim
};

// Silver five-spoke; deep-dish mesh with a chrome lip; black steel with holes on tall
// tyres; gold ten-spoke; white three-spoke racing wheel with a red lip.
const WheelStyle kWheelTable[kWheelStyles] = {
    {0.215f, 0.69f, 5, 0.065f, 0.045f, 0.025f, 0.012f, {0.78f, 0.79f, 0.81f, 1}, {0.85f, 0.86f, 0.88f, 1}, 0},
    {0.235f, 0.74f, 14, 0.02f, 0.016f, 0.085f, 0.05f, {0.2f, 0.2f, 0.22f, 1}, {0.78f, 0.8f, 0.84f, 1}, 0.25f},
    {0.2f, 0.56f, 0, 0, 0, 0.03f, 0.01f, {0.13f, 0.13f, 0.14f, 1}, {0.2f, 0.2f, 0.2f, 1}, 0},
    {0.22f, 0.72f, 10, 0.032f, 0.024f, 0.035f, 0.012f, {0.85f, 0.62f, 0.2f, 1}, {0.8f, 0.6f, 0.22f, 1}, 0},
    {0.23f, 0.7f, 3, 0.12f, 0.075f, 0.02f, 0.022f, {0.95f, 0.95f, 0.95f, 1}, {0.85f, 0.1f, 0.08f, 1}, 0.35f},
};

void Tyre(Mesh& m, float radius, float rimRadius, float width) {
    const float h = width / 2, wall = radius - rimRadius;
    const Color rubber{0.075f, 0.075f, 0.08f, 1};
    const size_t from = m.indices.size();
    // Sidewall bulge, rounded shoulders, a flat tread.
    AddLathe(m,
             {{-h + 0.012f, rimRadius},
              {-h - 0.004f, rimRadius + wall * 0.5f},
              {-h + 0.02f, radius - 0.008f},
              {h - 0.02f, radius - 0.008f},
              {h + 0.004f, rimRadius + wall * 0.5f},
              {h - 0.012f, rimRadius}},
             kSegments, rubber);
    // Each face looks away from the middle of the tyre's section, also where the sidewall
    // tucks in toward the rim and the lathe's normals, kept for its shading, point the other way.
    const float core = (radius + rimRadius) / 2;
    for (size_t t = from; t + 2 < m.indices.size(); t += 3) {
        uint32_t* i = &m.indices[t];
        const Vec3 a = m.vertices[i[0]].position, b = m.vertices[i[1]].position, c = m.vertices[i[2]].position;
        const Vec3 centre = (a + b + c) / 3.f;
        const float r = std::sqrt(centre.y * centre.y + centre.z * centre.z);
        const Vec3 out = centre - Vec3{0, centre.y / r * core, centre.z / r * core};
        if (engine::Dot(engine::Cross(b - a, c - a), out) < 0) std::swap(i[1], i[2]);
    }
    m.KeepWinding(from, m.indices.size());
}

// One spoke in the face plane at x, from r0 to r1, turned by `angle`.
void Spoke(Mesh& m, float x, float r0, float r1, float w0, float w1, float depth, float angle, float twist) {
    auto at = [&](float r, float off, float a, float dx) {
        return Vec3{x + dx, r * std::sin(a) + off * std::cos(a), r * std::cos(a) - off * std::sin(a)};
    };
    float a1 = angle + twist;
    Vec3 c[8] = {at(r0, -w0 / 2, angle, -depth), at(r0, w0 / 2, angle, -depth), at(r1, w1 / 2, a1, -depth),
                 at(r1, -w1 / 2, a1, -depth),    at(r0, -w0 / 2, angle, 0),     at(r0, w0 / 2, angle, 0),
                 at(r1, w1 / 2, a1, 0),          at(r1, -w1 / 2, a1, 0)};
    AddHexahedron(m, c, {1, 1, 1, 1});
}

}  // namespace

MeshPtr WheelMesh(int style, float radius) {
    const WheelStyle& s = kWheelTable[std::clamp(style, 1, kWheelStyles) - 1];
    Mesh m;
    const float h = s.width / 2, rim = radius * s.rim;
    Tyre(m, radius, rim, s.width);
    const float faceX = h - 0.012f - s.dish, inner = rim - s.lip;
    // The barrel inside the tyre, the lip at the outer edge, and the dish down to the face;
    // the barrel and the dish are seen from inside, between the spokes.
    size_t from = m.indices.size();
    AddLathe(m, {{-h + 0.012f, rim}, {h - 0.012f, rim}}, kSegments, {0.35f, 0.35f, 0.37f, 1});
    m.AddInsideFaces(from, m.indices.size());
    AddDisc(m, h - 0.012f, inner, rim, kSegments, 1, s.lipColor);
    from = m.indices.size();
    if (s.dish > 0.03f) AddLathe(m, {{h - 0.012f, inner}, {faceX, inner * 0.97f}}, kSegments, s.lipColor);
    m.AddInsideFaces(from, m.indices.size());
    // Behind the spokes: the dark hub and brake disc, which also close the wheel seen from
    // the car's other side.
    from = m.indices.size();
    AddDisc(m, faceX - 0.05f, 0, inner, kSegments, 1, {0.05f, 0.05f, 0.05f, 1});
    AddDisc(m, faceX - 0.04f, inner * 0.35f, inner * 0.85f, kSegments, 1, {0.32f, 0.3f, 0.3f, 1});
    m.AddInsideFaces(from, m.indices.size());
    const size_t spokesFrom = m.vertices.size();
    if (s.spokes > 0) {
        for (int i = 0; i < s.spokes; ++i)
            Spoke(m, faceX, rim * 0.2f, inner + 0.005f, s.spokeRoot, s.spokeTip, 0.025f,
                  2 * kPi * float(i) / float(s.spokes), s.twist);
        AddDisc(m, faceX + 0.004f, 0, rim * 0.24f, kSegments, 1, {1, 1, 1, 1});
    } else {
        // A pressed steel disc with a ring of holes and a chrome cap.
        AddDisc(m, faceX, rim * 0.2f, inner, kSegments, 1, {1, 1, 1, 1});
        for (int i = 0; i < 6; ++i) {
            float a = 2 * kPi * float(i) / 6.f, r = inner * 0.62f, hole = inner * 0.13f;
            Mesh disc;
            AddDisc(disc, faceX + 0.002f, 0, hole, 10, 1, {0.02f, 0.02f, 0.02f, 1});
            m.Append(disc, {0, r * std::sin(a), r * std::cos(a)});
        }
        AddLathe(m, {{faceX, rim * 0.3f}, {faceX + 0.02f, rim * 0.24f}, {faceX + 0.03f, 0.f}}, kSegments,
                 {0.85f, 0.85f, 0.88f, 1});
    }
    for (size_t i = spokesFrom; i < m.vertices.size(); ++i) {
        Color& c = m.vertices[i].color;
        if (c.r == 1 && c.g == 1 && c.b == 1) c = s.face;
    }
    return m.Finish(true);
}

namespace {

// An aerofoil of `chord` and `thickness`, its leading edge toward +z, centred on (y, z),
// tilted so the trailing edge rises by `angle` radians.
std::vector<Vec3> Aerofoil(float chord, float thickness, float y, float z, float angle) {
    const float c = chord / 2, t = thickness;
    std::vector<Vec3> p = {{0, 0, c},           {0, t * 0.55f, c * 0.55f}, {0, t * 0.5f, -c * 0.2f},
                           {0, t * 0.12f, -c},  {0, -t * 0.05f, -c * 0.9f}, {0, -t * 0.3f, c * 0.1f},
                           {0, -t * 0.25f, c * 0.7f}};
    for (Vec3& v : p) {
        float ny = v.y * std::cos(angle) - v.z * std::sin(angle);
        float nz = v.y * std::sin(angle) + v.z * std::cos(angle);
        v = {0, y + ny, z + nz};
    }
    return p;
}

struct SpoilerStyle {
    enum Kind { Lip, Wing } kind;
    float span;       // share of the boot lid's width
    float chord, height, angle;  // metres, metres, degrees
    int elements;     // stacked wings
    float plate;      // endplate height, 0: none
    int posts;        // 0: one pylon in the middle, 2: a pair
    bool gurney;      // a small upturned flap on the trailing edge
    bool swanNeck;    // posts reach over the wing and hold it from above
    Color color;
};

const SpoilerStyle kSpoilerTable[kSpoilers] = {
    {SpoilerStyle::Lip, 0.94f, 0.16f, 0.045f, 0, 1, 0, 2, false, false, {0.08f, 0.08f, 0.09f, 1}},
    {SpoilerStyle::Lip, 0.98f, 0.28f, 0.11f, 0, 1, 0, 2, false, false, {0.1f, 0.1f, 0.1f, 1}},
    {SpoilerStyle::Wing, 0.78f, 0.18f, 0.12f, 4, 1, 0, 2, false, false, {0.07f, 0.07f, 0.08f, 1}},
    {SpoilerStyle::Wing, 0.92f, 0.24f, 0.2f, 8, 1, 0.12f, 2, false, false, {0.07f, 0.07f, 0.08f, 1}},
    {SpoilerStyle::Wing, 1.0f, 0.32f, 0.36f, 12, 1, 0.2f, 2, false, false, {0.13f, 0.13f, 0.15f, 1}},
    {SpoilerStyle::Wing, 0.95f, 0.22f, 0.24f, 8, 2, 0.2f, 2, false, false, {0.8f, 0.1f, 0.08f, 1}},
    {SpoilerStyle::Wing, 0.96f, 0.28f, 0.3f, 10, 1, 0.1f, 2, false, true, {0.92f, 0.92f, 0.92f, 1}},
    {SpoilerStyle::Wing, 1.08f, 0.22f, 0.14f, 6, 1, 0.22f, 2, false, false, {0.95f, 0.75f, 0.1f, 1}},
    {SpoilerStyle::Wing, 0.9f, 0.26f, 0.24f, 14, 1, 0.1f, 2, false, false, {0.16f, 0.16f, 0.18f, 1}},
    {SpoilerStyle::Wing, 0.84f, 0.2f, 0.46f, 6, 1, 0.08f, 2, false, false, {0.1f, 0.3f, 0.8f, 1}},
    {SpoilerStyle::Wing, 0.88f, 0.16f, 0.18f, 10, 3, 0.24f, 2, false, false, {0.07f, 0.07f, 0.08f, 1}},
    {SpoilerStyle::Wing, 0.96f, 0.28f, 0.26f, 9, 1, 0.14f, 2, true, false, {0.95f, 0.45f, 0.1f, 1}},
    {SpoilerStyle::Wing, 0.9f, 0.26f, 0.3f, 10, 1, 0.12f, 0, false, false, {0.72f, 0.73f, 0.76f, 1}},
};

}  // namespace

MeshPtr SpoilerMesh(int index, float deckWidth) {
    const SpoilerStyle& s = kSpoilerTable[std::clamp(index, 1, kSpoilers) - 1];
    Mesh m;
    const float span = deckWidth * s.span, x0 = -span / 2, x1 = span / 2;
    if (s.kind == SpoilerStyle::Lip) {
        // A kicked-up tail along the lid's edge.
        std::vector<Vec3> p = {{0, 0, s.chord * 0.5f}, {0, 0.01f, s.chord * 0.5f}, {0, s.height, -s.chord * 0.5f},
                               {0, 0, -s.chord * 0.45f}};
        AddExtrusion(m, p, x0, x1, s.color);
    } else {
        const float angle = s.angle * kPi / 180;
        const float thickness = std::max(0.035f, s.chord * 0.16f);
        float top = s.height;
        for (int e = 0; e < s.elements; ++e) {
            float y = s.height + float(e) * 0.075f, z = -float(e) * s.chord * 0.35f;
            AddExtrusion(m, Aerofoil(s.chord, thickness, y, z, angle), x0, x1, s.color);
            top = y + thickness;
        }
        const float tz = -s.chord / 2 - float(s.elements - 1) * s.chord * 0.35f;
        if (s.gurney) AddBox(m, {0, s.height + 0.03f + s.chord * 0.5f * std::sin(angle), tz + 0.005f},
                             {span, 0.05f, 0.01f}, s.color);
        if (s.plate > 0)
            for (float x : {x0 - 0.006f, x1 + 0.006f}) {
                float len = s.chord * (1 + 0.35f * float(s.elements - 1)) + 0.06f;
                AddBox(m, {x, s.height + thickness / 2 - s.plate * 0.3f + float(s.elements - 1) * 0.035f,
                            tz + len / 2 - 0.03f},
                       {0.012f, s.plate + float(s.elements - 1) * 0.07f, len}, s.color);
            }
        const Color post = {0.06f, 0.06f, 0.07f, 1};
        if (s.posts == 0) {
            AddBox(m, {0, s.height / 2, 0}, {0.07f, s.height, s.chord * 0.6f}, post);
        } else {
            for (float x : {-span * 0.3f, span * 0.3f}) {
                if (s.swanNeck) {
                    // Up behind the wing, over its top, holding it from above.
                    AddBox(m, {x, (top + 0.06f) / 2, s.chord * 0.45f}, {0.025f, top + 0.06f, 0.05f}, post);
                    AddBox(m, {x, top + 0.04f, s.chord * 0.2f}, {0.025f, 0.04f, s.chord * 0.55f}, post);
                } else {
                    Vec3 c[8] = {{x - 0.012f, 0, 0.05f},       {x + 0.012f, 0, 0.05f},
                                 {x + 0.012f, 0, -0.05f},      {x - 0.012f, 0, -0.05f},
                                 {x - 0.012f, s.height, 0.0f}, {x + 0.012f, s.height, 0.0f},
                                 {x + 0.012f, s.height, -0.1f}, {x - 0.012f, s.height, -0.1f}};
                    AddHexahedron(m, c, post);
                }
            }
        }
    }
    return m.Finish();
}

MeshPtr FlameMesh(float length, float radius) {
    Mesh m;
    AddLathe(m, {{0, radius * 0.6f}, {-length * 0.25f, radius}, {-length * 0.6f, radius * 0.6f}, {-length, 0}}, 12,
             {1, 1, 1, 1});
    for (MeshVertex& v : m.vertices) {
        std::swap(v.position.x, v.position.z);
        std::swap(v.normal.x, v.normal.z);
        float t = std::clamp(-v.position.z / length, 0.f, 1.f);
        v.color = {1, 0.85f - 0.45f * t, 0.6f - 0.55f * t, 1};
    }
    return m.Finish();
}

}  // namespace content
