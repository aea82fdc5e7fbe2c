#include "content/car_body.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/mesh_shapes.h"

namespace content {

using engine::Color;
using Mesh = MeshBuilder;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float t) { return std::clamp(t, 0.f, 1.f); }
// 0 .. 1 along a quarter ellipse: how far a rounded end has fallen at q of its length.
float Round(float q) { return q <= 0 ? 0 : 1 - std::sqrt(std::max(0.f, 1 - q * q)); }

Color Grey(float g) { return {g, g, g, 1}; }

// A grid of points lofted through rings; each ring closes on itself (its last point repeats
// its first, so texture coordinates can wrap). Normals come from the neighbours and face
// away from `inside`.
struct Loft {
    std::vector<std::vector<MeshVertex>> rings;

    void SmoothNormals(const std::vector<Vec3>& inside) {
        const size_t nr = rings.size();
        for (size_t k = 0; k < nr; ++k) {
            const size_t n = rings[k].size();
            for (size_t j = 0; j < n; ++j) {
                // Around the ring, across the repeated seam point.
                size_t jp = j + 1 < n ? j + 1 : 1, jm = j > 0 ? j - 1 : n - 2;
                Vec3 along = rings[k][jp].position - rings[k][jm].position;
                size_t kp = std::min(k + 1, nr - 1), km = k > 0 ? k - 1 : 0;
                Vec3 across = rings[kp][j].position - rings[km][j].position;
                Vec3 nrm = engine::Cross(along, across);
                if (nrm.Length() < 1e-6f) nrm = rings[k][j].position - inside[k];
                nrm = nrm.Normalized();
                if (engine::Dot(nrm, rings[k][j].position - inside[k]) < 0) nrm = -nrm;
                rings[k][j].normal = nrm;
            }
        }
    }
    // The quad from ring k, points j and j+1, to ring k+1.
    void Quad(Mesh& m, size_t k, size_t j) const {
        uint32_t a = m.Add(rings[k][j]), b = m.Add(rings[k][j + 1]);
        uint32_t c = m.Add(rings[k + 1][j + 1]), d = m.Add(rings[k + 1][j]);
        m.Triangle(a, b, c);
        m.Triangle(a, c, d);
    }
    // A flat fan closing ring k around its centre.
    void Cap(Mesh& m, size_t k, Vec3 normal) const {
        Vec3 centre;
        const auto& ring = rings[k];
        for (size_t j = 0; j + 1 < ring.size(); ++j) centre += ring[j].position;
        centre = centre / float(ring.size() - 1);
        MeshVertex mid = ring[0];
        mid.position = centre;
        mid.normal = normal;
        mid.v = 0.5f;
        mid.color = {1, 1, 1, 1};
        uint32_t c = m.Add(mid);
        for (size_t j = 0; j + 1 < ring.size(); ++j) {
            MeshVertex a = ring[j], b = ring[j + 1];
            a.normal = b.normal = normal;
            a.color = b.color = {1, 1, 1, 1};
            m.Triangle(c, m.Add(a), m.Add(b));
        }
    }
};

// A short cylinder along z (exhaust pipes), open at the mouth.
void Pipe(Mesh& m, Vec3 mouth, float radius, float length, Color color) {
    const int seg = 10;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * float(i) / seg, a1 = 2 * kPi * float(i + 1) / seg;
        auto at = [&](float a, float z, Color c) {
            MeshVertex v;
            v.position = mouth + Vec3{std::cos(a) * radius, std::sin(a) * radius, z};
            v.normal = {std::cos(a), std::sin(a), 0};
            v.color = c;
            return m.Add(v);
        };
        uint32_t p0 = at(a0, 0, color), p1 = at(a1, 0, color), p2 = at(a1, length, color), p3 = at(a0, length, color);
        m.Triangle(p0, p1, p2);
        m.Triangle(p0, p2, p3);
        // The dark inside, seen at the mouth.
        uint32_t q0 = at(a0, 0.005f, Grey(0.02f)), q1 = at(a1, 0.005f, Grey(0.02f));
        MeshVertex c;
        c.position = mouth + Vec3{0, 0, 0.03f};
        c.normal = {0, 0, -1};
        c.color = Grey(0.02f);
        m.Triangle(q0, q1, m.Add(c));
    }
}

class BodyMaker {
public:
    BodyMaker(const CarShape& s, BodyDetail detail) : s_(s), far_(detail == BodyDetail::Far) {
        L = s.length;
        hw = s.width / 2;
        H = s.height;
        const float wr = s.wheelRadius;
        archR = wr + 0.07f;
        sill = s.style == BodyStyle::Pickup ? 0.36f : (s.style == BodyStyle::Coupe ? 0.26f : 0.29f);
        float beltShare = 0.62f;
        switch (s.style) {
            case BodyStyle::Hatchback: beltShare = 0.63f; break;
            case BodyStyle::Saloon: beltShare = 0.66f; break;
            case BodyStyle::Coupe: beltShare = 0.67f; break;
            case BodyStyle::Estate: beltShare = 0.64f; break;
            case BodyStyle::Pickup: beltShare = 0.63f; break;
            case BodyStyle::Muscle: beltShare = 0.69f; break;
        }
        belt = std::max(H * beltShare, wr + archR + 0.12f);
        frontAxle = s.wheelbase / 2;
        rearAxle = -s.wheelbase / 2;
        zWs = L / 2 - s.cabinFront * L;
        zRw = L / 2 - s.cabinRear * L;
        const float gh = H - belt;
        // Keep some roof between the two windows, whatever the rakes ask.
        float front = s.rake * gh, back = s.rearRake * gh, room = zWs - zRw - 0.45f;
        if (front + back > room && front + back > 0) {
            float k = std::max(room, 0.f) / (front + back);
            front *= k;
            back *= k;
        }
        screenRun = front;
        rearRun = back;
        exponent = s.style == BodyStyle::Pickup || s.style == BodyStyle::Muscle ? 6.f
                   : s.style == BodyStyle::Coupe                                ? 4.f
                                                                                : 5.f;
    }

    CarBody Build() {
        CarBody out;
        Mesh paint, glass, trim, inside, head, tail;
        LowerBody(paint);
        GlassHouse(paint, glass);
        Interior(inside);
        Details(paint, trim, head, tail, out);
        // The shell, the interior's boxes and the lamps are closed and seen from outside; the
        // trim's pipes are seen from inside too.
        out.paint = paint.Finish(true);
        out.glass = glass.Finish();
        out.trim = trim.Finish();
        out.interior = inside.Finish(true);
        out.headlights = head.Finish(true);
        out.tailLights = tail.Finish(true);
        out.frontAxle = frontAxle;
        out.rearAxle = rearAxle;
        out.beltHeight = belt;
        return out;
    }

private:
    // ---- the lower body's side profile and plan, as functions of z
    float HalfWidth(float z) const {
        float noseTaper = Lerp(0.45f, 0.95f, s_.nose), noseIn = Lerp(0.1f, 0.26f, s_.nose);
        float tailTaper = Lerp(0.35f, 0.7f, s_.tail), tailIn = Lerp(0.06f, 0.18f, s_.tail);
        if (s_.style == BodyStyle::Pickup || s_.style == BodyStyle::Muscle) noseIn *= 0.6f;
        float w = hw;
        float dn = (L / 2 - z) / noseTaper, dt = (z + L / 2) / tailTaper;
        if (dn < 1) w *= 1 - noseIn * (1 - dn) * (1 - dn);
        if (dt < 1) w *= 1 - tailIn * (1 - dt) * (1 - dt);
        // Fenders swell a little over the wheels.
        float flare = s_.style == BodyStyle::Muscle ? 0.035f : 0.015f;
        for (float axle : {frontAxle, rearAxle}) {
            float q = (z - axle) / (archR * 1.6f);
            if (std::fabs(q) < 1) w += flare * 0.5f * (1 + std::cos(q * kPi));
        }
        return w;
    }
    float Top(float z) const {
        float top = belt;
        if (z > zWs) {
            float t = (z - zWs) / (L / 2 - zWs);
            top = belt - 0.02f - Lerp(0.02f, 0.1f, s_.nose) * t;
            float round = Lerp(0.18f, 0.5f, s_.nose);
            top -= Lerp(0.05f, 0.16f, s_.nose) * Round((z - (L / 2 - round)) / round);
        } else if (z < zRw) {
            if (s_.style == BodyStyle::Saloon || s_.style == BodyStyle::Coupe || s_.style == BodyStyle::Muscle)
                top = belt + 0.025f;
            float round = Lerp(0.1f, 0.42f, s_.tail);
            top -= Lerp(0.03f, 0.2f, s_.tail) * Round((-L / 2 + round - z) / round);
        }
        return top;
    }
    float Bottom(float z) const {
        float b = sill;
        float front = Clamp01((z - (L / 2 - 0.45f)) / 0.45f), back = Clamp01((-L / 2 + 0.4f - z) / 0.4f);
        b += (0.07f + 0.07f * s_.nose) * front * front + 0.07f * back * back;
        for (float axle : {frontAxle, rearAxle}) {
            float dz = z - axle;
            if (std::fabs(dz) < archR) b = std::max(b, s_.wheelRadius + std::sqrt(archR * archR - dz * dz));
        }
        return b;
    }

    std::vector<float> Stations() const {
        std::vector<float> z;
        const int n = far_ ? 12 : 20, arch = far_ ? 2 : 4;
        for (int i = 0; i <= n; ++i) z.push_back(-L / 2 + L * float(i) / n);
        for (float axle : {frontAxle, rearAxle})
            for (int k = -arch; k <= arch; ++k) z.push_back(axle + archR * float(k) / float(arch) * 0.999f);
        for (float d : {0.015f, 0.04f, 0.08f}) {
            z.push_back(L / 2 - d);
            z.push_back(-L / 2 + d);
        }
        z.push_back(zWs);
        z.push_back(zRw);
        std::sort(z.begin(), z.end());
        std::vector<float> out;
        for (float v : z)
            if (v >= -L / 2 && v <= L / 2 && (out.empty() || v - out.back() > 0.03f)) out.push_back(v);
        if (out.back() < L / 2 - 1e-4f) out.push_back(L / 2);
        return out;
    }

    // Rounded sections from the tail to the nose. Texture coordinates: u along the car
    // (0 tail .. 1 nose), v round the section from the right sill (0) over the top (0.5) to
    // the left sill (1), as the liveries expect.
    void LowerBody(Mesh& paint) {
        const int around = far_ ? 14 : 20;
        Loft loft;
        std::vector<Vec3> inside;
        const float ref = 2 * (hw + (belt - sill)) * 1.05f;  // both sides' arc, v's unit
        for (float z : Stations()) {
            float top = Top(z), bottom = Bottom(z), w = HalfWidth(z);
            float yc = (top + bottom) / 2, hh = (top - bottom) / 2;
            std::vector<MeshVertex> ring;
            std::vector<Vec3> pts;
            for (int j = 0; j <= around; ++j) {
                // From the bottom centre, up the right side, over the top, down the left.
                float a = -kPi / 2 + 2 * kPi * float(j % around) / around;
                float c = std::cos(a), sn = std::sin(a);
                float px = std::copysign(std::pow(std::fabs(c), 2.f / exponent), c);
                float py = std::copysign(std::pow(std::fabs(sn), 2.f / exponent), sn);
                float narrow = 1 - 0.09f * std::max(0.f, py) - 0.05f * std::max(0.f, -py);
                pts.push_back({w * px * narrow, yc + hh * py, z});
            }
            // Arc length from the top centre (point around/2) gives v.
            std::vector<float> arc(pts.size(), 0.f);
            for (int j = around / 2 + 1; j <= around; ++j) arc[j] = arc[j - 1] + engine::Distance(pts[j], pts[j - 1]);
            for (int j = around / 2 - 1; j >= 0; --j) arc[j] = arc[j + 1] + engine::Distance(pts[j], pts[j + 1]);
            for (int j = 0; j <= around; ++j) {
                MeshVertex v;
                v.position = pts[j];
                v.u = (z + L / 2) / L;
                float side = j < around / 2 ? -1.f : 1.f;
                v.v = 0.5f + side * arc[j] / ref;
                if (j == 0) v.v = 0;
                if (j == around) v.v = 1;
                float py = (pts[j].y - yc) / std::max(hh, 1e-3f);
                // The underside and the wheel wells are dark.
                v.color = py < -0.8f ? Grey(0.1f) : Grey(1);
                ring.push_back(v);
            }
            loft.rings.push_back(std::move(ring));
            inside.push_back({0, yc, z});
        }
        loft.SmoothNormals(inside);
        for (size_t k = 0; k + 1 < loft.rings.size(); ++k)
            for (size_t j = 0; j < size_t(around); ++j) loft.Quad(paint, k, j);
        loft.Cap(paint, 0, {0, 0, -1});
        loft.Cap(paint, loft.rings.size() - 1, {0, 0, 1});
        vRef_ = ref;
    }

    // The glass house: rounded-rectangle rings from just under the belt up to the roof's
    // edge, then shrinking rings that crown the roof. Windows are the straight runs of each
    // ring between the pillars; corners, the B pillar, the sill and the roof are painted.
    void GlassHouse(Mesh& paint, Mesh& glass) {
        const size_t cabinFrom = paint.indices.size();
        const float gh = H - belt, crown = 0.035f;
        const float y0 = belt - 0.04f;
        float minW = hw;
        for (float z = zRw; z <= zWs; z += 0.05f) minW = std::min(minW, HalfWidth(z));
        const float baseW = minW * 0.86f;
        const float tumble = s_.style == BodyStyle::Coupe ? 0.24f : 0.18f;
        const bool pickup = s_.style == BodyStyle::Pickup;
        float pillarAt = s_.style == BodyStyle::Estate ? 0.38f : 0.47f;
        const bool bPillar = s_.style != BodyStyle::Coupe;

        // Where each point of a ring lies: a run along a side, or a corner.
        enum class Part { Front, FrontCorner, Side, RearCorner, Rear };
        struct Spot {
            Part part;
            float t;  // 0 .. 1 along its run
        };
        std::vector<Spot> spots;
        auto run = [&](Part p, std::initializer_list<float> ts) {
            for (float t : ts) spots.push_back({p, t});
        };
        // The right half from the front centre, then the left half mirrored.
        run(Part::Front, {0.f, 0.35f, 0.7f});
        run(Part::FrontCorner, {0.f, 0.33f, 0.67f});
        std::vector<float> side = {0.f, 0.22f};
        if (bPillar) {
            side.push_back(pillarAt - 0.045f);
            side.push_back(pillarAt + 0.045f);
        } else {
            side.push_back(0.45f);
        }
        side.push_back(0.7f);
        side.push_back(pickup ? 0.9f : 0.86f);
        for (float t : side) spots.push_back({Part::Side, t});
        run(Part::RearCorner, {0.f, 0.33f, 0.67f});
        run(Part::Rear, {0.f, 0.35f, 0.7f});
        const size_t half = spots.size();

        const int bands = 6;  // rings 0 .. bands up the sides
        std::vector<float> roofScale = {0.8f, 0.55f, 0.3f, 0.08f};
        Loft loft;
        std::vector<Vec3> inside;
        float topZF = 0, topZB = 0, topW = 0, topRc = 0;
        auto ringAt = [&](float zf, float zb, float w, float rc, float y, float scale, float cz) {
            std::vector<Vec3> pts;
            auto point = [&](const Spot& sp) -> Vec3 {
                float cxF = w - rc, czF = zf - rc, czB = zb + rc;
                switch (sp.part) {
                    case Part::Front: return {cxF * sp.t, y, zf};
                    case Part::FrontCorner: {
                        float a = kPi / 2 * (1 - sp.t);
                        return {cxF + rc * std::cos(a), y, czF + rc * std::sin(a)};
                    }
                    case Part::Side: return {w, y, Lerp(czF, czB, sp.t)};
                    case Part::RearCorner: {
                        float a = -kPi / 2 * sp.t;
                        return {cxF + rc * std::cos(a), y, czB + rc * std::sin(a)};
                    }
                    case Part::Rear: return {cxF * (1 - sp.t), y, zb};
                }
                return {};
            };
            for (const Spot& sp : spots) pts.push_back(point(sp));
            pts.push_back({0, y, zb});
            // Left half: the right half mirrored, walked back to the front.
            for (size_t i = half; i-- > 1;) {
                Vec3 p = pts[i];
                pts.push_back({-p.x, p.y, p.z});
            }
            for (Vec3& p : pts) {
                p.x *= scale;
                p.z = cz + (p.z - cz) * scale;
            }
            pts.push_back(pts.front());
            std::vector<MeshVertex> ring;
            for (const Vec3& p : pts) {
                MeshVertex v;
                v.position = p;
                v.u = (p.z + L / 2) / L;
                v.v = 0.5f + p.x / vRef_;
                ring.push_back(v);
            }
            return ring;
        };
        for (int k = 0; k <= bands; ++k) {
            float f = float(k) / bands;
            float rise = std::pow(f, 1.1f);
            float y = k == 0 ? y0 : belt + (gh - crown) * f;
            float zf = zWs - screenRun * rise, zb = zRw + rearRun * rise;
            float w = baseW * (1 - tumble * f);
            float rc = std::min({Lerp(0.1f, 0.26f, f), w * 0.5f, (zf - zb) * 0.3f});
            loft.rings.push_back(ringAt(zf, zb, w, rc, y, 1, 0));
            inside.push_back({0, y0 - 0.3f, (zf + zb) / 2});
            topZF = zf, topZB = zb, topW = w, topRc = rc;
        }
        const float cz = (topZF + topZB) / 2, yTop = belt + gh - crown;
        for (float sc : roofScale) {
            loft.rings.push_back(ringAt(topZF, topZB, topW, topRc, yTop + crown * (1 - sc * sc), sc, cz));
            inside.push_back({0, y0 - 0.3f, cz});
        }
        loft.SmoothNormals(inside);

        // Ring points: the right half's spots, the rear centre, then the right half mirrored
        // back to the front.
        const size_t ringSize = loft.rings[0].size() - 1;
        auto spotOf = [&](size_t j) -> Spot {
            if (j < half) return spots[j];
            if (j == half) return {Part::Rear, 1};
            return spots[(2 * half - j) % half];
        };
        auto straight = [](const Spot& a, const Spot& b) {
            auto joins = [](const Spot& run, Part p, const Spot& corner, Part c) {
                return run.part == p && corner.part == c && corner.t == 0;
            };
            if (a.part == b.part) return a.part == Part::Front || a.part == Part::Side || a.part == Part::Rear;
            return joins(a, Part::Front, b, Part::FrontCorner) || joins(b, Part::Front, a, Part::FrontCorner) ||
                   joins(a, Part::Side, b, Part::RearCorner) || joins(b, Part::Side, a, Part::RearCorner);
        };
        for (size_t k = 0; k + 1 < loft.rings.size(); ++k)
            for (size_t j = 0; j < ringSize; ++j) {
                Spot a = spotOf(j), b = spotOf(j + 1);
                bool window = k >= 1 && int(k) < bands - 1 && straight(a, b);
                if (window && a.part == Part::Side && b.part == Part::Side) {
                    float mid = (a.t + b.t) / 2;
                    if (bPillar && std::fabs(mid - pillarAt) < 0.05f) window = false;
                    // A coupe's rear quarter is painted; a pickup's cab has short side windows.
                    if (s_.style == BodyStyle::Coupe && mid > 0.75f) window = false;
                    if (pickup && mid > 0.6f) window = false;
                }
                if (window && pickup && a.part == Part::Rear && int(k) < 2) window = false;
                loft.Quad(window ? glass : paint, k, j);
            }
        // The apex of the roof.
        loft.Cap(paint, loft.rings.size() - 1, {0, 1, 0});
        // The pillars and the roof are seen from inside too, through the glass.
        paint.AddBackFaces(cabinFrom, paint.indices.size());
        cabinHalfWidth_ = baseW;
    }

    void Interior(Mesh& m) {
        const float w = cabinHalfWidth_ - 0.1f, gh = H - belt;
        const float zf = zWs - 0.1f, zb = zRw + std::min(rearRun, 0.6f) + 0.05f;
        AddBox(m, {0, belt - 0.05f, (zf + zb) / 2}, {2 * w, 0.3f, std::max(zf - zb, 0.3f)}, Grey(0.05f));
        // Seat backs with headrests, and the dash.
        for (float x : {-w * 0.5f, w * 0.5f}) {
            AddBox(m, {x, belt + 0.25f * gh, zf - 0.9f}, {0.5f, 0.5f * gh + 0.25f, 0.12f}, Grey(0.09f));
            AddBox(m, {x, belt + 0.62f * gh, zf - 0.92f}, {0.26f, 0.14f, 0.1f}, Grey(0.09f));
        }
        AddBox(m, {0, belt + 0.05f, zWs - screenRun * 0.5f - 0.2f}, {2 * w, 0.12f, 0.3f}, Grey(0.04f));
    }

    void Details(Mesh& paint, Mesh& trim, Mesh& head, Mesh& tail, CarBody& out) {
        const float nz = L / 2, tz = -L / 2;
        const float nTop = Top(nz - 0.01f), nBottom = Bottom(nz - 0.01f), nW = HalfWidth(nz - 0.01f);
        const float tTop = Top(tz + 0.01f), tBottom = Bottom(tz + 0.01f), tW = HalfWidth(tz + 0.01f);
        const float nMid = (nTop + nBottom) / 2, nHalf = (nTop - nBottom) / 2;
        const float tMid = (tTop + tBottom) / 2, tHalf = (tTop - tBottom) / 2;
        const Color black = Grey(0.06f), chrome = Grey(0.75f), plate = Grey(0.93f);

        // Bumpers wrap the lower corners; the grille sits between the headlights.
        AddBox(trim, {0, nBottom + 0.07f, nz - 0.08f}, {2 * nW * 0.96f, 0.13f, 0.2f}, black);
        AddBox(trim, {0, tBottom + 0.07f, tz + 0.08f}, {2 * tW * 0.96f, 0.13f, 0.2f}, black);
        const float lightY = nMid + 0.3f * nHalf, lightX = nW - 0.2f;
        AddBox(trim, {0, nMid - 0.02f, nz + 0.004f}, {2 * (lightX - 0.16f), std::min(0.14f, nHalf), 0.03f}, Grey(0.03f));
        for (float side : {-1.f, 1.f}) {
            AddBox(head, {side * lightX, lightY, nz + 0.008f}, {0.27f, 0.085f, 0.04f}, Grey(1));
            AddBox(tail, {side * (tW - 0.17f), tMid + 0.35f * tHalf, tz - 0.008f}, {0.28f, 0.08f, 0.04f}, Grey(1));
            // Side sills between the arches, door handles, mirrors on the doors' front corners.
            float sillLen = frontAxle - rearAxle - 2 * archR - 0.08f;
            AddBox(trim, {side * (HalfWidth(0) * 0.985f), sill + 0.04f, 0}, {0.04f, 0.08f, sillLen}, black);
            AddBox(trim, {side * (HalfWidth(zWs - 0.9f) * 0.99f), belt - 0.07f, zWs - 0.9f}, {0.03f, 0.025f, 0.14f},
                chrome);
            float mx = cabinHalfWidth_ + 0.1f;
            AddBox(paint, {side * mx, belt + 0.08f, zWs - 0.12f}, {0.14f, 0.09f, 0.11f}, Grey(1));
            AddBox(trim, {side * (mx - 0.08f), belt + 0.05f, zWs - 0.12f}, {0.1f, 0.03f, 0.05f}, black);
            Pipe(trim, {side * tW * 0.45f, tBottom + 0.05f, tz - 0.03f}, 0.035f, 0.18f, chrome);
        }
        out.exhaust = {tW * 0.45f, tBottom + 0.05f, tz - 0.05f};
        out.plateBack = {0, tMid - 0.25f * tHalf, tz - 0.012f};
        out.plateFront = {0, nBottom + 0.07f, nz + 0.025f};
        AddBox(trim, out.plateBack + Vec3{0, 0, 0.006f}, {0.62f, 0.14f, 0.01f}, plate);
        AddBox(trim, out.plateFront + Vec3{0, 0, -0.006f}, {0.62f, 0.14f, 0.01f}, plate);

        if (s_.style == BodyStyle::Pickup) {
            // The bed: painted walls round a dark floor behind the cab.
            float zb = zRw - 0.05f, len = zb - (tz + 0.05f), w = HalfWidth(zb) * 0.92f;
            AddBox(trim, {0, belt + 0.01f, (zb + tz) / 2 + 0.02f}, {2 * w, 0.02f, len}, Grey(0.09f));
            for (float side : {-1.f, 1.f})
                AddBox(paint, {side * (w - 0.03f), belt + 0.06f, (zb + tz) / 2 + 0.02f}, {0.07f, 0.1f, len}, Grey(1));
            AddBox(paint, {0, belt + 0.06f, tz + 0.06f}, {2 * w, 0.1f, 0.07f}, Grey(1));
        }
        if (s_.style == BodyStyle::Muscle) {
            // A scoop on the bonnet.
            float z = (zWs + nz) / 2;
            AddBox(paint, {0, Top(z) + 0.04f, z}, {0.5f, 0.08f, 0.6f}, Grey(1));
            AddBox(trim, {0, Top(z) + 0.045f, z + 0.3f}, {0.4f, 0.05f, 0.02f}, Grey(0.02f));
        }
        // Spoilers stand on the boot lid, a little ahead of its edge.
        float deck = std::max(zRw - tz, 0.2f);
        float mz = tz + std::min(0.22f, deck * 0.45f);
        if (s_.style == BodyStyle::Pickup) mz = tz + 0.08f;
        float top = Top(mz) + (s_.style == BodyStyle::Pickup ? 0.1f : 0.f);
        out.spoilerMount = {0, top, mz};
        out.deckWidth = 2 * HalfWidth(mz) * 0.88f;
        out.halfTrack = hw - 0.125f;
    }

    const CarShape& s_;
    const bool far_;
    float L = 4.2f, hw = 0.9f, H = 1.4f, archR = 0.4f, sill = 0.3f, belt = 0.9f;
    float frontAxle = 1.3f, rearAxle = -1.3f, zWs = 0.5f, zRw = -1.2f, screenRun = 0.7f, rearRun = 0.5f;
    float exponent = 4;
    float vRef_ = 4;
    float cabinHalfWidth_ = 0.7f;
};

}  // namespace

CarBody BuildCarBody(const CarShape& shape, BodyDetail detail) { return BodyMaker(shape, detail).Build(); }

}  // namespace content
