/*
 * Turns a map's description into meshes, walkable strips, routes, lanes and anchors. BuildMap
 * hands the work to a Builder that runs once, step by step: roads first, then an index that finds
 * the road near a point, then the ground, which is laid beneath those roads. Later steps ask the
 * ground and the index how high things stand. Buildings and props share one random source with the
 * ground, so the order of the steps decides what the map looks like. Routes are traced over the
 * finished roads, and their starts become anchors.
 */
#include "content/map_builder.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "content/map_mesh.h"

namespace content {

using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

// These are indexes into the list in MapMaterials, so both must keep the same order: kRoad is 0
// and takes "Road", kPoles is 19 and takes "Poles".
enum Mat { kRoad, kDirtRoad, kConcrete, kGrass, kSoil, kSand, kPavement, kKerb, kMarking, kFacade, kShopFront, kShed,
           kPlaster, kRoof, kProps, kLeaves, kLamp, kWater, kRock, kPoles, kMaterialCount };

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
// Eases from 0 to 1 with no slope at either end, so blended ground meets its neighbours without a
// crease: 0.25 gives 0.15625 and 0.5 gives 0.5. Input outside 0 to 1 is held at the ends.
float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// A small deterministic random source, so a map builds the same every time.
class Dice {
public:
    // The multiplier sets neighbouring seeds far apart, and the + 1 gives seed 0 a usable state,
    // since this generator never leaves a state of 0.
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // An xorshift step; its low 24 bits over 2^24 give a number from 0 up to but not including 1,
    // exact in a float. Each call moves the shared state on, so one more draw anywhere changes
    // what is drawn after it.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xffffff) / 16777216.f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

struct DenseRoad {
    const MapRoad* road = nullptr;
    std::vector<Vec3> points;      // centreline with heights
    std::vector<int> nodeAt;       // dense index of each of the road's own points
    float half = 5;
    bool loop = false;
    // Four points make three pieces on an open road and four on a loop, where the last joins the
    // first. At wraps for that last piece; on an open road callers must stay below the point
    // count.
    size_t segments() const { return loop ? points.size() : points.size() - 1; }
    Vec3 At(size_t i) const { return points[i % points.size()]; }
};

// Road pieces by place, to find the road nearest a point quickly.
class RoadIndex {
public:
    // The distance is measured from the road's edge, so it is negative on the road itself. A road
    // of -1 means that none was found, with the distance left huge.
    struct Near {
        float distance = 1e9f;
        float height = 0;
        float half = 0;
        int road = -1;
        Vec3 direction;
    };

    // Enters each piece into the cells touched by its box, grown by half the width and the reach.
    // One cell is then enough to find a road whose edge lies within reach; farther roads may be
    // missed. The list of roads is kept by reference and must not change while the index is used.
    RoadIndex(const std::vector<DenseRoad>& roads, float size, float reach) : roads_(roads), half_(size / 2) {
        columns_ = std::max(1, static_cast<int>(size / kCell) + 1);
        cells_.resize(static_cast<size_t>(columns_ * columns_));
        for (size_t r = 0; r < roads.size(); ++r)
            for (size_t s = 0; s < roads[r].segments(); ++s) {
                Vec3 a = roads[r].At(s), b = roads[r].At(s + 1);
                float grow = roads[r].half + reach;
                int x0 = Cell(std::min(a.x, b.x) - grow), x1 = Cell(std::max(a.x, b.x) + grow);
                int z0 = Cell(std::min(a.z, b.z) - grow), z1 = Cell(std::max(a.z, b.z) + grow);
                for (int z = z0; z <= z1; ++z)
                    for (int x = x0; x <= x1; ++x)
                        cells_[static_cast<size_t>(z * columns_ + x)].push_back({static_cast<int>(r), static_cast<int>(s)});
            }
    }

    // The road whose band comes nearest, measured from its edge; `except` is left out.
    Near Nearest(float x, float z, int except = -1) const {
        Near best;
        for (auto [r, s] : cells_[static_cast<size_t>(Cell(z) * columns_ + Cell(x))]) {
            if (r == except) continue;
            const DenseRoad& road = roads_[static_cast<size_t>(r)];
            Vec3 a = road.At(static_cast<size_t>(s)), b = road.At(static_cast<size_t>(s) + 1);
            Vec3 ab = Flat(b - a);
            float len2 = Dot(ab, ab);
            // A piece without length gets t = 0, which avoids dividing by zero. The same t then
            // gives the height between the piece's ends.
            float t = len2 > 1e-6f ? std::clamp(Dot(Flat(Vec3{x, 0, z} - a), ab) / len2, 0.f, 1.f) : 0.f;
            Vec3 p = a + (b - a) * t;
            // A wide road can win over one with a nearer middle: 8 m from the centre of a 14 m
            // road counts as 1 m, 5 m from the centre of a 6 m road as 2.
            float d = std::hypot(p.x - x, p.z - z) - road.half;
            if (d < best.distance) best = {d, p.y, road.half, r, ab.Normalized()};
        }
        return best;
    }

private:
    static constexpr float kCell = 16;
    int Cell(float v) const { return std::clamp(static_cast<int>((v + half_) / kCell), 0, columns_ - 1); }
    const std::vector<DenseRoad>& roads_;
    float half_;
    int columns_ = 1;
    std::vector<std::vector<std::pair<int, int>>> cells_;
};

class Builder {
public:
    Builder(const MapData& map, BuiltMap& out, std::string& error)
        : map_(map), out_(out), error_(error), mesh_(map.size, map.chunk), dice_(map.seed) {}

    // The order matters: the index needs the finished roads, the ground and the stand heights need
    // the index, lots and props read the ground's heights, and anchors use the routes. Routes is
    // the one step that can fail; the result is then half filled and must not be used.
    bool Build() {
        out_ = BuiltMap{};
        out_.name = map_.name;
        out_.size = map_.size;
        out_.chunk = map_.chunk;
        out_.sky = map_.sky;
        out_.fog = map_.fog;
        out_.sunPitch = map_.sunPitch;
        out_.sunYaw = map_.sunYaw;
        out_.waterLevel = map_.waterLevel;
        out_.water = map_.water;
        for (const MapArea& a : map_.areas) out_.paved.push_back(a.rect);
        out_.groundColour = MapMaterials()[static_cast<size_t>(GroundMaterial(map_.ground))].color;
        Roads();
        RoadIndex index(roads_, map_.size, 30);
        index_ = &index;
        Junctions();
        Ground();
        Areas();
        Water();
        for (size_t i = 0; i < roads_.size(); ++i) RoadSurface(static_cast<int>(i));
        Lots();
        Props();
        if (!Routes()) return false;
        Lanes();
        Anchors();
        mesh_.Finish(out_);
        index_ = nullptr;
        return true;
    }

private:
    // ---- heights
    float Terrain(float x, float z) const {
        float h = 0;
        for (const MapHill& hill : map_.hills) {
            float dx = x - hill.at.x, dz = z - hill.at.z;
            // Each hill is a bell curve that falls to about 37 percent at its radius: a 20 m hill
            // with a radius of 100 still stands 7.4 m high there. Overlapping hills add up.
            h += hill.height * std::exp(-(dx * dx + dz * dz) / (hill.radius * hill.radius));
        }
        return h;
    }
    bool InWater(float x, float z) const {
        return std::any_of(map_.water.begin(), map_.water.end(), [&](const MapRect& r) { return r.Contains(x, z); });
    }
    const MapArea* AreaAt(float x, float z) const {
        for (const MapArea& a : map_.areas)
            if (a.rect.Contains(x, z)) return &a;
        return nullptr;
    }
    // A little below the roads crossing it, so that the two never fight for the same pixels.
    float AreaHeight(const MapArea& a) const {
        // An area is flat: the hills are read at its middle, and that height serves for the whole
        // of it.
        return Terrain((a.rect.x0 + a.rect.x1) / 2, (a.rect.z0 + a.rect.z1) / 2) - 0.03f;
    }
    // The ground beneath everything: hills, laid low under the roads and eased toward them.
    float Ground(float x, float z) const {
        // Water comes first, then paving, then roads. The bed lies 3 m below the water level, the
        // same depth to which Areas builds its quay walls.
        if (InWater(x, z)) return map_.waterLevel - 3;
        if (const MapArea* a = AreaAt(x, z)) return AreaHeight(*a) - 0.25f;
        RoadIndex::Near n = index_->Nearest(x, z);
        float t = Terrain(x, z);
        if (n.road < 0) return t;
        const float under = n.height - 0.25f;
        // Every ground corner whose triangles reach under the road stays below it.
        const float shelf = map_.cell * 1.5f;
        // Beside a road the ground is held 5 cm below it, or lower where the hills are lower. With
        // a road at 10 and hills at 12 that gives 9.95.
        if (n.distance < shelf) return std::min(t, under + 0.2f);
        // From the shelf outward the ground eases to the hills over 14 m; with the road at 10 and
        // hills at 12 it stands at 10.975 halfway. With a cell of 4 m this ends 20 m from the
        // road, inside the 30 m the index covers, so no step appears where the road drops out of
        // reach.
        return under + 0.2f + (t - under - 0.2f) * Smooth((n.distance - shelf) / 14.f);
    }
    // Where a car or a person stands: the road if there is one, else the paving or the ground.
    float StandHeight(float x, float z) const {
        // A negative distance means the point is on the road. Off the roads and areas this needs
        // the grid that Ground() fills, so it must not be called earlier.
        RoadIndex::Near n = index_->Nearest(x, z);
        if (n.road >= 0 && n.distance < 0) return n.height;
        if (const MapArea* a = AreaAt(x, z)) return AreaHeight(*a);
        return GridGround(x, z);
    }
    // The ground as its mesh has it, between the grid's corners.
    float GridGround(float x, float z) const {
        const float h = map_.size / 2, c = map_.cell;
        // Held just below the last cell, so that i + 1 and j + 1 stay within the grid and a point
        // off the map takes the height of the border.
        float gx = std::clamp((x + h) / c, 0.f, static_cast<float>(cells_) - 1e-3f);
        float gz = std::clamp((z + h) / c, 0.f, static_cast<float>(cells_) - 1e-3f);
        int i = static_cast<int>(gx), j = static_cast<int>(gz);
        float u = gx - static_cast<float>(i), v = gz - static_cast<float>(j);
        auto at = [&](int a, int b) { return heights_[static_cast<size_t>(b * (cells_ + 1) + a)]; };
        // The quad (i,j) (i,j+1) (i+1,j+1) (i+1,j) is cut along (i,j)-(i+1,j+1).
        if (v >= u) return at(i, j) + u * (at(i + 1, j + 1) - at(i, j + 1)) + v * (at(i, j + 1) - at(i, j));
        // With corner heights 0 at (i,j), 2 at (i,j+1), 4 at (i+1,j+1) and 0 at (i+1,j), the point
        // u = 0.75, v = 0.25 lies in this half and gets 0.25 * 4 = 1. On the cut itself both
        // formulas agree.
        return at(i, j) + u * (at(i + 1, j) - at(i, j)) + v * (at(i + 1, j + 1) - at(i + 1, j));
    }

    // ---- roads
    void Roads() {
        for (const MapRoad& road : map_.roads) {
            DenseRoad d;
            d.road = &road;
            d.half = road.width / 2;
            d.loop = road.loop;
            const size_t n = road.points.size();
            const size_t spans = road.loop ? n : n - 1;
            // A loop wraps the index, so that with 5 points -1 is the last and 5 the first. An
            // open road repeats its end point, which gives the curve a neighbour beyond the end.
            auto P = [&](long i) {
                if (road.loop) i = ((i % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n);
                else i = std::clamp(i, 0l, static_cast<long>(n) - 1);
                const MapPoint& p = road.points[static_cast<size_t>(i)];
                return Vec3{p.x, 0, p.z};
            };
            for (size_t i = 0; i < spans; ++i) {
                // Noted before the span's points are added, so it is the index at which the road's
                // own point will land; at k = 0 the curve gives exactly that point.
                d.nodeAt.push_back(static_cast<int>(d.points.size()));
                Vec3 a = P(static_cast<long>(i)), b = P(static_cast<long>(i) + 1);
                // Pieces of about 4 m at most: a 10 m span becomes three of 3.33 m. Beyond 1600 m
                // the limit of 400 makes them longer.
                int steps = std::clamp(static_cast<int>(std::ceil((b - a).Length() / 4.f)), 1, 400);
                for (int k = 0; k < steps; ++k) {
                    float t = static_cast<float>(k) / static_cast<float>(steps);
                    Vec3 p = a + (b - a) * t;
                    if (road.smooth) {
                        // Catmull-Rom through the points: the curve passes through each.
                        Vec3 p0 = P(static_cast<long>(i) - 1), p3 = P(static_cast<long>(i) + 2);
                        float t2 = t * t, t3 = t2 * t;
                        p = (a * 2 + (b - p0) * t + (p0 * 2 - a * 5 + b * 4 - p3) * t2 + (a * 3 - p0 - b * 3 + p3) * t3) * 0.5f;
                    }
                    d.points.push_back(p);
                }
            }
            if (!road.loop) {
                d.nodeAt.push_back(static_cast<int>(d.points.size()));
                d.points.push_back(P(static_cast<long>(n) - 1));
            }
            // Heights writes y from the hills, so the lift by width has to follow it. A 10 m road
            // is raised by 2 cm and a 16 m road by 3.2 cm.
            Heights(d);
            // Where roads cross, the wider one lies on top, so the two never fight for pixels.
            for (Vec3& p : d.points) p.y += 0.002f * road.width;
            for (size_t i = 0; i < d.segments(); ++i) out_.roadLength += (d.At(i + 1) - d.At(i)).Length();
            out_.roads.push_back({road.name, d.points, road.loop, road.width});
            roads_.push_back(std::move(d));
        }
    }

    // Roads follow the hills, smoothed so that climbs are gentle; where roads meet, at
    // named points, they meet at the same height.
    void Heights(DenseRoad& d) {
        const size_t n = d.points.size();
        // Pinned points keep the plain hill height. Two roads that share a named place read the
        // same height there, which is what joins them without a step.
        std::vector<bool> pinned(n, false);
        for (size_t k = 0; k < d.road->nodes.size(); ++k)
            if (!d.road->nodes[k].empty()) pinned[static_cast<size_t>(d.nodeAt[k])] = true;
        std::vector<float> y(n), next(n);
        for (size_t i = 0; i < n; ++i) y[i] = Terrain(d.points[i].x, d.points[i].z);
        // Each pass reads the heights of the one before from y and writes to next, so the
        // direction of the walk has no effect. A single bump of 0, 4, 0 becomes 2 in its middle
        // after one pass.
        for (int pass = 0; pass < 24; ++pass) {
            for (size_t i = 0; i < n; ++i) {
                if (pinned[i]) {
                    next[i] = y[i];
                    continue;
                }
                size_t a = i == 0 ? (d.loop ? n - 1 : 0) : i - 1, b = i + 1 == n ? (d.loop ? 0 : n - 1) : i + 1;
                next[i] = (y[a] + 2 * y[i] + y[b]) * 0.25f;
            }
            std::swap(y, next);
        }
        for (size_t i = 0; i < n; ++i) d.points[i].y = y[i];
    }

    // Named points where two roads or more meet: markings and kerbs stop short of them.
    void Junctions() {
        // Counts how often each name is used over the roads. A place shared by two roads goes into
        // the list twice, which does no harm, since NearJunction asks whether any is near.
        std::unordered_map<std::string, int> uses;
        for (const MapRoad& r : map_.roads)
            for (const std::string& node : r.nodes)
                if (!node.empty()) ++uses[node];
        for (const DenseRoad& d : roads_)
            for (size_t k = 0; k < d.road->nodes.size(); ++k)
                if (!d.road->nodes[k].empty() && uses[d.road->nodes[k]] > 1)
                    junctions_.push_back(d.points[static_cast<size_t>(d.nodeAt[k])]);
    }
    bool NearJunction(Vec3 p, float reach) const {
        return std::any_of(junctions_.begin(), junctions_.end(),
                           [&](Vec3 j) { return std::hypot(j.x - p.x, j.z - p.z) < reach; });
    }

    void RoadSurface(int r) {
        const DenseRoad& d = roads_[static_cast<size_t>(r)];
        const MapRoad& road = *d.road;
        const int material = road.surface == Surface::Dirt ? kDirtRoad : (road.surface == Surface::Concrete ? kConcrete : kRoad);
        const int surface = static_cast<int>(road.surface);
        const size_t n = d.points.size();
        // Each point's sideways direction, mitred between its two pieces.
        std::vector<Vec3> left(n);
        for (size_t i = 0; i < n; ++i) {
            Vec3 before = i > 0 || d.loop ? d.At(i) - d.At(i == 0 ? n - 1 : i - 1) : d.At(1) - d.At(0);
            Vec3 after = i + 1 < n || d.loop ? d.At(i + 1) - d.At(i) : d.At(i) - d.At(i - 1);
            Vec3 f = (Flat(before).Normalized() + Flat(after).Normalized()).Normalized();
            Vec3 l{-f.z, 0, f.x};
            // The sideways vector is lengthened so that the road keeps its width through a bend. A
            // turn of 90 degrees has c = 0.707 and a vector of 1.41; the floor of 0.5 stops sharp
            // turns at twice the length.
            float c = std::max(0.5f, Dot(l, Vec3{-Flat(after).Normalized().z, 0, Flat(after).Normalized().x}));
            left[i] = l / c;
        }
        // side is metres to the left, negative to the right. On a loop i may be one past the last
        // point, where both lookups wrap.
        auto edge = [&](size_t i, float side, float lift) {
            Vec3 p = d.At(i) + left[i % n] * side;
            p.y += lift;
            return p;
        };
        float along = 0;
        for (size_t i = 0; i < d.segments(); ++i) {
            Vec3 a0 = edge(i, -d.half, 0), a1 = edge(i, d.half, 0), b0 = edge(i + 1, -d.half, 0), b1 = edge(i + 1, d.half, 0);
            // Open ends reach on by half a width, so that roads ending at a crossing close it.
            if (!d.loop && i == 0) {
                Vec3 back = Flat(d.At(0) - d.At(1)).Normalized() * d.half;
                a0 += back;
                a1 += back;
            }
            if (!d.loop && i + 1 == d.segments()) {
                Vec3 on = Flat(d.At(i + 1) - d.At(i)).Normalized() * d.half;
                b0 += on;
                b1 += on;
            }
            mesh_.Quad(a0, b0, b1, a1, material, {1, 1, 1}, surface, true);
            Vec3 mid = (d.At(i) + d.At(i + 1)) * 0.5f;
            float length = (d.At(i + 1) - d.At(i)).Length();
            bool clear = !NearJunction(mid, d.half + 8);
            if (road.markings && clear) Markings(d, i, along, left);
            if (road.kerbs && clear)
                for (float side : {-1.f, 1.f}) {
                    // A kerb is an upright face 12 cm high and a top 35 cm wide, outside the
                    // road's edge. The fifth argument of QuadFacing points toward the centreline,
                    // so the upright face is seen from the road.
                    Vec3 i0 = edge(i, side * d.half, 0), i1 = edge(i + 1, side * d.half, 0);
                    Vec3 o0 = edge(i, side * (d.half + 0.35f), 0.12f), o1 = edge(i + 1, side * (d.half + 0.35f), 0.12f);
                    Vec3 t0 = edge(i, side * d.half, 0.12f), t1 = edge(i + 1, side * d.half, 0.12f);
                    mesh_.QuadFacing(i0, i1, t1, t0, (d.At(i) - i0) + (d.At(i + 1) - i1), kKerb, {1, 1, 1},
                                     static_cast<int>(Surface::Kerb), true);
                    mesh_.Quad(t0, t1, o1, o0, kKerb, {1, 1, 1}, static_cast<int>(Surface::Kerb), true);
                }
            if (road.pavements) Pavement(d, i, left, clear);
            along += length;
        }
    }

    void Markings(const DenseRoad& d, size_t i, float along, const std::vector<Vec3>& left) {
        const size_t n = d.points.size();
        Vec3 a = d.At(i), b = d.At(i + 1);
        // Dashes 3 m long every 9 m; a wide road also gets a line between its lanes.
        std::vector<float> lines = {0};
        if (d.half >= 7.5f) lines = {-d.half / 2, 0.f, d.half / 2};
        const float length = (b - a).Length();
        // The first dash starts at the next multiple of 9 m along the road. A piece from 25 to 29
        // m has one at 27, so t0 = 0.5, and t1 would be 1.25 but is held at 1.
        for (float dash = std::ceil(along / 9.f) * 9.f; dash < along + length; dash += 9.f) {
            float t0 = (dash - along) / length, t1 = std::min(1.f, (dash + 3 - along) / length);
            Vec3 p0 = a + (b - a) * t0, p1 = a + (b - a) * t1;
            Vec3 l = left[i % n];
            for (float off : lines) {
                float w = off == 0 && lines.size() > 1 ? 0.25f : 0.12f;
                Vec3 lift{0, 0.03f, 0};
                mesh_.Quad(p0 + l * (off - w) + lift, p1 + l * (off - w) + lift, p1 + l * (off + w) + lift,
                           p0 + l * (off + w) + lift, kMarking, {1, 1, 1}, 0, false);
            }
        }
    }

    void Pavement(const DenseRoad& d, size_t i, const std::vector<Vec3>& left, bool clear) {
        const size_t n = d.points.size();
        for (float side : {-1.f, 1.f}) {
            Vec3 q[4];
            float inner = d.half + 0.4f, outer = d.half + 3.4f;
            q[0] = d.At(i) + left[i % n] * (side * inner);
            q[1] = d.At(i + 1) + left[(i + 1) % n] * (side * inner);
            q[2] = d.At(i + 1) + left[(i + 1) % n] * (side * outer);
            q[3] = d.At(i) + left[i % n] * (side * outer);
            // Near a junction, pieces whose middle lies on a road are left out, so that the
            // walkway does not run across the traffic.
            if (!clear && index_->Nearest((q[0].x + q[2].x) / 2, (q[0].z + q[2].z) / 2).distance < 0) continue;
            // Each piece brings its own four corners, and base is where they start, so the two
            // triangles number them from there. Nothing is added to the mesh here; the strip goes
            // into the walkable output alone.
            int base = static_cast<int>(out_.walkVertices.size());
            for (Vec3& p : q) {
                p.y = StandHeight(p.x, p.z);
                out_.walkVertices.push_back(p);
            }
            out_.walkTriangles.insert(out_.walkTriangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }

    // ---- ground, paving and water
    int GroundMaterial(Surface s) const {
        switch (s) {
            case Surface::Soil: return kSoil;
            case Surface::Sand: return kSand;
            case Surface::Pavement: return kPavement;
            case Surface::Concrete: return kConcrete;
            case Surface::Asphalt: return kRoad;
            case Surface::Dirt: return kDirtRoad;
            default: return kGrass;
        }
    }

    void Ground() {
        cells_ = std::max(1, static_cast<int>(std::round(map_.size / map_.cell)));
        const float h = map_.size / 2, c = map_.size / static_cast<float>(cells_);
        // Filled here before lots and props are placed, since GridGround reads these corners:
        // cells_ + 1 to a row, with the rows along x.
        heights_.assign(static_cast<size_t>((cells_ + 1) * (cells_ + 1)), 0);
        for (int j = 0; j <= cells_; ++j)
            for (int i = 0; i <= cells_; ++i)
                heights_[static_cast<size_t>(j * (cells_ + 1) + i)] =
                    Ground(-h + c * static_cast<float>(i), -h + c * static_cast<float>(j));
        auto at = [&](int i, int j) {
            i = std::clamp(i, 0, cells_);
            j = std::clamp(j, 0, cells_);
            return Vec3{-h + c * static_cast<float>(i), heights_[static_cast<size_t>(j * (cells_ + 1) + i)],
                        -h + c * static_cast<float>(j)};
        };
        // dz crossed with dx points up: on flat ground +z and +x give +y. The slope is taken
        // across two cells, which smooths the light over the grid.
        auto normal = [&](int i, int j) {
            Vec3 dx = at(i + 1, j) - at(i - 1, j), dz = at(i, j + 1) - at(i, j - 1);
            return engine::Cross(dz, dx).Normalized();
        };
        const int material = GroundMaterial(map_.ground);
        const int surface = static_cast<int>(map_.ground);
        // A cell is drawn as sand bed or ground by its middle. One random number is spent on each,
        // so another cell size also changes the buildings and trees that draw later.
        for (int j = 0; j < cells_; ++j)
            for (int i = 0; i < cells_; ++i) {
                Vec3 p[4] = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
                Vec3 n[4] = {normal(i, j), normal(i, j + 1), normal(i + 1, j + 1), normal(i + 1, j)};
                float cx = (p[0].x + p[2].x) / 2, cz = (p[0].z + p[2].z) / 2;
                bool wet = InWater(cx, cz);
                // A gentle variation of the ground's colour, so that it does not look painted.
                float shade = 0.88f + 0.12f * dice_.Next();
                mesh_.SmoothQuad(p, n, wet ? kSand : material, {shade, shade, shade},
                                 wet ? static_cast<int>(Surface::Sand) : surface, true);
            }
    }

    void Areas() {
        for (const MapArea& a : map_.areas) {
            float y = AreaHeight(a);
            int material = GroundMaterial(a.surface);
            int surface = static_cast<int>(a.surface);
            // In pieces no larger than a chunk, so that each lands in the chunk it covers.
            const float step = map_.chunk / 2;
            for (float z = a.rect.z0; z < a.rect.z1; z += step)
                for (float x = a.rect.x0; x < a.rect.x1; x += step) {
                    float x1 = std::min(x + step, a.rect.x1), z1 = std::min(z + step, a.rect.z1);
                    mesh_.Quad({x, y, z}, {x, y, z1}, {x1, y, z1}, {x1, y, z}, material, {1, 1, 1}, surface, true);
                }
            // Quay edges: a wall down into the water wherever the paving meets it.
            for (const MapRect& w : map_.water) {
                // A wall reaches from the paving to 3 m below the water level, where the ground's
                // bed lies, and faces away from the area's middle.
                auto wall = [&](Vec3 p, Vec3 q) {
                    Vec3 down{0, map_.waterLevel - 3 - y, 0};
                    Vec3 centre{(a.rect.x0 + a.rect.x1) / 2, y, (a.rect.z0 + a.rect.z1) / 2};
                    mesh_.QuadFacing(p, q, q + down, p + down, (p + q) * 0.5f - centre, kConcrete, {0.8f, 0.8f, 0.8f},
                                     static_cast<int>(Surface::Solid), true);
                };
                // Sides within 1 m of each other count as touching. The wall covers the stretch
                // that both rectangles share; if they merely line up without overlapping, the loop
                // has no range and no wall is made.
                if (std::fabs(a.rect.x1 - w.x0) < 1 || std::fabs(a.rect.x0 - w.x1) < 1 || std::fabs(a.rect.z1 - w.z0) < 1 ||
                    std::fabs(a.rect.z0 - w.z1) < 1) {
                    float x = std::fabs(a.rect.x1 - w.x0) < 1 ? a.rect.x1 : a.rect.x0;
                    float z = std::fabs(a.rect.z1 - w.z0) < 1 ? a.rect.z1 : a.rect.z0;
                    if (std::fabs(a.rect.x1 - w.x0) < 1 || std::fabs(a.rect.x0 - w.x1) < 1)
                        for (float s = std::max(a.rect.z0, w.z0); s < std::min(a.rect.z1, w.z1); s += step)
                            wall({x, y, s}, {x, y, std::min(s + step, std::min(a.rect.z1, w.z1))});
                    else
                        for (float s = std::max(a.rect.x0, w.x0); s < std::min(a.rect.x1, w.x1); s += step)
                            wall({s, y, z}, {std::min(s + step, std::min(a.rect.x1, w.x1)), y, z});
                }
            }
        }
    }

    void Water() {
        const float y = map_.waterLevel, step = map_.chunk;
        for (const MapRect& w : map_.water)
            for (float z = w.z0; z < w.z1; z += step)
                for (float x = w.x0; x < w.x1; x += step) {
                    float x1 = std::min(x + step, w.x1), z1 = std::min(z + step, w.z1);
                    mesh_.Quad({x, y, z}, {x, y, z1}, {x1, y, z1}, {x1, y, z}, kWater, {1, 1, 1}, 0, false);
                }
    }

    // ---- buildings
    void Lots() {
        for (const MapLot& lot : map_.lots) {
            if (lot.style == LotStyle::Park) {
                Park(lot);
                continue;
            }
            float most = lot.style == LotStyle::Towers ? 34 : (lot.style == LotStyle::Shops ? 22 : (lot.style == LotStyle::Warehouses ? 60 : 14));
            Split(lot, lot.rect, most, 0);
        }
    }

    void Split(const MapLot& lot, MapRect r, float most, int depth) {
        float w = r.x1 - r.x0, d = r.z1 - r.z0;
        // The longer side is cut, off the middle, so plots differ in size. For shops, 40 by 20 m
        // is over the limit of 22 and is cut at 15.2 to 24.8 m. The depth limit bounds the
        // recursion.
        if ((w > most || d > most) && depth < 12) {
            float t = dice_.Range(0.38f, 0.62f);
            if (w >= d) {
                float x = r.x0 + w * t;
                Split(lot, {r.x0, r.z0, x, r.z1}, most, depth + 1);
                Split(lot, {x, r.z0, r.x1, r.z1}, most, depth + 1);
            } else {
                float z = r.z0 + d * t;
                Split(lot, {r.x0, r.z0, r.x1, z}, most, depth + 1);
                Split(lot, {r.x0, z, r.x1, r.z1}, most, depth + 1);
            }
            return;
        }
        const float gap = lot.style == LotStyle::Houses ? 3.f : 1.2f;
        r = {r.x0 + gap, r.z0 + gap, r.x1 - gap, r.z1 - gap};
        if (r.x1 - r.x0 < 5 || r.z1 - r.z0 < 5) return;
        float cx = (r.x0 + r.x1) / 2, cz = (r.z0 + r.z1) / 2;
        // Sunk by 0.3 m so that a slight slope shows no gap under the walls; the box is made 0.3 m
        // taller in return.
        float base = GridGround(cx, cz) - 0.3f;
        float height = dice_.Range(lot.minHeight, lot.maxHeight);
        if (lot.style == LotStyle::Houses) height = std::min(height, dice_.Range(4.f, 8.f));
        int sides = lot.style == LotStyle::Towers ? kFacade
                  : lot.style == LotStyle::Shops ? kShopFront
                  : lot.style == LotStyle::Warehouses ? kShed : kPlaster;
        static const Vec3 tints[] = {{1, 1, 1}, {0.95f, 0.9f, 0.82f}, {0.82f, 0.86f, 0.95f}, {0.92f, 0.8f, 0.72f},
                                     {0.78f, 0.8f, 0.78f}, {1, 0.95f, 0.85f}};
        Vec3 tint = tints[static_cast<int>(dice_.Next() * 5.99f)];
        mesh_.Box({cx, base, cz}, {r.x1 - r.x0, height + 0.3f, r.z1 - r.z0}, 0, sides, kRoof, tint, true);
        out_.buildings.push_back({r, height, 0});
    }

    void Park(const MapLot& lot) {
        const MapRect& r = lot.rect;
        out_.parks.push_back(r);
        float y = GridGround((r.x0 + r.x1) / 2, (r.z0 + r.z1) / 2) + 0.02f;
        mesh_.Quad({r.x0, y, r.z0}, {r.x0, y, r.z1}, {r.x1, y, r.z1}, {r.x1, y, r.z0}, kGrass, {1, 1, 1},
                   static_cast<int>(Surface::Grass), false);
        // One plant for each 180 square metres: a park of 60 by 30 m gets 10, of which the fifth
        // and tenth are bushes.
        int trees = std::clamp(static_cast<int>((r.x1 - r.x0) * (r.z1 - r.z0) / 180.f), 1, 80);
        for (int i = 0; i < trees && placed_ < kMaxProps; ++i) {
            float x = dice_.Range(r.x0 + 2, r.x1 - 2), z = dice_.Range(r.z0 + 2, r.z1 - 2);
            Prop(i % 5 == 4 ? PropKind::Bush : PropKind::Tree, {x, GridGround(x, z), z}, dice_.Range(0, 360));
        }
    }

    // ---- props
    void Props() {
        // Three ways to place: beside roads of a given name, along a line, or scattered over a
        // rectangle. They share the limit kMaxProps, so entries late in the map's list may come
        // out short.
        for (const MapProps& p : map_.props) {
            if (!p.along.empty()) {
                for (size_t r = 0; r < roads_.size(); ++r)
                    if (roads_[r].road->name == p.along) Beside(static_cast<int>(r), p);
            } else if (p.line) {
                Vec3 a{p.from.x, 0, p.from.z}, b{p.to.x, 0, p.to.z};
                float length = (b - a).Length();
                float yaw = std::atan2(b.x - a.x, b.z - a.z) * 180 / kPi;
                // Both ends count: 20 m with a spacing of 5 gives five props. A line without
                // length gives one.
                for (float s = 0; s <= length && placed_ < kMaxProps; s += p.spacing) {
                    Vec3 at = a + (b - a) * (length > 0 ? s / length : 0);
                    at.y = StandHeight(at.x, at.z);
                    Place(p, at, yaw);
                }
            } else {
                // Six tries for each prop wanted, so a crowded area ends with fewer props instead
                // of searching forever. A failed try still spends random numbers.
                for (int i = 0, tries = 0; i < p.count && tries < p.count * 6 && placed_ < kMaxProps; ++tries) {
                    float x = dice_.Range(p.area.x0, p.area.x1), z = dice_.Range(p.area.z0, p.area.z1);
                    // Clear of the roads by more than a car sliding wide would need.
                    if (index_->Nearest(x, z).distance < 6 || InWater(x, z) || OnLot(x, z)) continue;
                    Place(p, {x, StandHeight(x, z), z}, dice_.Range(0, 360));
                    ++i;
                }
            }
        }
    }

    bool OnLot(float x, float z) const {
        for (const MapLot& lot : map_.lots)
            if (lot.style != LotStyle::Park && lot.rect.Contains(x, z)) return true;
        return false;
    }

    void Beside(int r, const MapProps& p) {
        const DenseRoad& d = roads_[static_cast<size_t>(r)];
        // Starts half a spacing in. Both counters run on over the pieces, so a spacing of 20 m
        // gives 10, 30 and 50 m, however the road is cut.
        float next = p.spacing / 2, along = 0;
        for (size_t i = 0; i < d.segments() && placed_ < kMaxProps; ++i) {
            Vec3 a = d.At(i), b = d.At(i + 1);
            float length = (b - a).Length();
            Vec3 f = Flat(b - a).Normalized(), l{-f.z, 0, f.x};
            while (next < along + length) {
                Vec3 at = a + (b - a) * ((next - along) / length);
                next += p.spacing;
                for (float side : {-1.f, 1.f}) {
                    // A side of 1 is the left of the road's direction, -1 the right, and 0 both.
                    if (p.side != 0 && side != static_cast<float>(p.side)) continue;
                    Vec3 spot = at + l * (side * (d.half + 1.2f + p.offset));
                    // With no offset the spot lies 1.2 m from its own road's edge, so a distance
                    // under 0.8 m then means that another road runs there.
                    if (index_->Nearest(spot.x, spot.z).distance < 0.8f || NearJunction(spot, d.half + 6) ||
                        InWater(spot.x, spot.z))
                        continue;
                    spot.y = StandHeight(spot.x, spot.z);
                    float yaw = std::atan2(-side * l.x, -side * l.z) * 180 / kPi;  // facing the road
                    Place(p, spot, yaw);
                }
            }
            along += length;
        }
    }

    // Containers are boxes set on top of each other, 2.6 m a level, so the third stands at 5.2 m.
    // Each counts toward the limit, which may cut a stack short.
    void Place(const MapProps& p, Vec3 at, float yaw) {
        if (p.kind == PropKind::Container) {
            static const Vec3 paint[] = {{0.75f, 0.18f, 0.12f}, {0.12f, 0.35f, 0.7f}, {0.2f, 0.55f, 0.3f},
                                         {0.85f, 0.6f, 0.15f}, {0.55f, 0.55f, 0.58f}, {0.9f, 0.9f, 0.88f}};
            for (int level = 0; level < p.stack && placed_ < kMaxProps; ++level) {
                Vec3 colour = paint[static_cast<int>(dice_.Next() * 5.99f)];
                mesh_.Box(at + Vec3{0, 2.6f * static_cast<float>(level), 0}, {2.44f, 2.6f, 6.06f}, yaw, kProps, kProps,
                          colour, true);
                ++placed_;
            }
            return;
        }
        Prop(p.kind, at, yaw);
    }

    void Prop(PropKind kind, Vec3 at, float yaw) {
        ++placed_;
        const float r = yaw * kPi / 180;
        const Vec3 forward{std::sin(r), 0, std::cos(r)};
        switch (kind) {
            case PropKind::Light:
                mesh_.Box(at, {0.22f, 7.5f, 0.22f}, yaw, kPoles, kPoles, {0.35f, 0.36f, 0.38f}, true);
                // The lamp shines from the head's underside.
                mesh_.Box(at + Vec3{0, 7.3f, 0} + forward * 1.1f, {0.45f, 0.22f, 2.0f}, yaw, kPoles, kPoles,
                          {0.35f, 0.36f, 0.38f}, false, kLamp);
                break;
            case PropKind::Tree: {
                float h = dice_.Range(5, 9);
                // The trunk ends above the crown's base, so no gap shows: at h = 8 it is 3.6 m
                // tall and the crown starts at 2.4.
                mesh_.Box(at, {0.4f, h * 0.45f, 0.4f}, yaw, kPoles, kPoles, {0.36f, 0.25f, 0.16f}, true);
                float g = dice_.Range(0.75f, 1.1f);
                mesh_.Crown(at + Vec3{0, h * 0.3f, 0}, h * 0.32f, h * 0.75f, 6, kLeaves, {0.3f * g, 0.55f * g, 0.22f * g});
                break;
            }
            case PropKind::Palm: {
                float h = dice_.Range(7, 12);
                mesh_.Box(at, {0.35f, h, 0.35f}, yaw, kPoles, kPoles, {0.45f, 0.36f, 0.24f}, true);
                mesh_.Crown(at + Vec3{0, h - 0.6f, 0}, 3.2f, 1.6f, 7, kLeaves, {0.22f, 0.5f, 0.18f});
                break;
            }
            case PropKind::Bush:
                mesh_.Crown(at, dice_.Range(1.0f, 1.8f), dice_.Range(1.2f, 2.0f), 5, kLeaves, {0.25f, 0.45f, 0.18f});
                break;
            case PropKind::Barrier:
                mesh_.Box(at, {0.6f, 0.85f, 2.9f}, yaw, kConcrete, kConcrete, {0.85f, 0.85f, 0.82f}, true);
                break;
            case PropKind::Rock: {
                Vec3 size{dice_.Range(1.5f, 4.5f), dice_.Range(1.0f, 3.0f), dice_.Range(1.5f, 4.5f)};
                mesh_.Box(at - Vec3{0, 0.4f, 0}, size, yaw, kRock, kRock, {0.9f, 0.88f, 0.85f}, true);
                break;
            }
            case PropKind::Crane: {
                const Vec3 yellow{0.9f, 0.68f, 0.1f};
                const Vec3 right{forward.z, 0, -forward.x};
                // Legs 10 m apart across and 8 m along, tall enough to reach into the deck at 26
                // m. The long beam is centred 14 m forward and measures 48 m, so it spans from 10
                // m behind to 38 m ahead.
                for (float a : {-1.f, 1.f})
                    for (float b : {-1.f, 1.f})
                        mesh_.Box(at + right * (5.f * a) + forward * (4.f * b), {1.0f, 28, 1.0f}, yaw, kProps, kProps, yellow,
                                  true);
                mesh_.Box(at + Vec3{0, 26, 0}, {12, 3, 10}, yaw, kProps, kProps, yellow, false, kProps);
                mesh_.Box(at + Vec3{0, 29, 0} + forward * 14.f, {2.2f, 2.2f, 48}, yaw, kProps, kProps, yellow, false,
                          kProps);
                mesh_.Box(at + Vec3{0, 29, 0} - forward * 6.f, {4, 4, 6}, yaw, kProps, kProps, {0.3f, 0.3f, 0.32f}, false,
                          kProps);
                break;
            }
            case PropKind::Container: break;
        }
    }

    // ---- routes, lanes, anchors
    // The stretch of road from named point `a` to `b`, without `a` itself.
    bool Stretch(const std::string& a, const std::string& b, std::vector<Vec3>& out, float& width) const {
        // Of the roads that join the two points, the one with the shortest way between them.
        const DenseRoad* best = nullptr;
        // Steps are counted in dense points, not metres. On a tie the road found first stays. out
        // and width change only if a road was found.
        long bestFrom = 0, bestStep = 1, bestCount = 0;
        for (const DenseRoad& d : roads_) {
            const auto& nodes = d.road->nodes;
            for (size_t ia = 0; ia < nodes.size(); ++ia) {
                if (nodes[ia] != a) continue;
                for (size_t ib = 0; ib < nodes.size(); ++ib) {
                    if (nodes[ib] != b || ia == ib) continue;
                    const long n = static_cast<long>(d.points.size());
                    long from = d.nodeAt[ia], to = d.nodeAt[ib];
                    // On a loop of 100 points, from 90 to 10 is 20 steps forward and 80 back, so
                    // the way goes forward over the seam. On an open road the sign of the
                    // difference decides.
                    long forward = d.loop ? ((to - from) % n + n) % n : to - from;
                    long backward = d.loop ? n - forward : from - to;
                    long step = d.loop ? (forward <= backward ? 1 : -1) : (to > from ? 1 : -1);
                    long count = step > 0 ? forward : backward;
                    if (!best || count < bestCount) {
                        best = &d;
                        bestFrom = from;
                        bestStep = step;
                        bestCount = count;
                    }
                }
            }
        }
        if (!best) return false;
        const long n = static_cast<long>(best->points.size());
        // Starts at 1 because the path already ends with this point, from the leg before or as the
        // route's first.
        for (long k = 1; k <= bestCount; ++k)
            out.push_back(best->points[static_cast<size_t>(((bestFrom + bestStep * k) % n + n) % n)]);
        width = std::min(width, best->road->width);
        return true;
    }

    static std::vector<Vec3> Fillet(const std::vector<Vec3>& in, bool loop, float radius) {
        std::vector<Vec3> out;
        const size_t n = in.size();
        for (size_t i = 0; i < n; ++i) {
            bool end = !loop && (i == 0 || i + 1 == n);
            Vec3 p = in[i];
            if (end) {
                out.push_back(p);
                continue;
            }
            Vec3 prev = in[(i + n - 1) % n], next = in[(i + 1) % n];
            Vec3 d1 = Flat(p - prev), d2 = Flat(next - p);
            float l1 = d1.Length(), l2 = d2.Length();
            if (l1 < 1e-3f || l2 < 1e-3f) continue;
            d1 = d1 / l1;
            d2 = d2 / l2;
            float turn = std::acos(std::clamp(Dot(d1, d2), -1.f, 1.f));
            if (turn < 0.2f) {
                out.push_back(p);
                continue;
            }
            // A route that turns straight back has a turn of pi, where tan(turn / 2) in floats
            // can come out hugely negative and throw the curve's ends far off the map.
            float t = std::clamp(radius * std::tan(turn / 2), 0.f, 0.45f * std::min(l1, l2));
            // The curve leaves the path t before the corner and returns t after it. For a right
            // angle with a radius of 12, t is 12 m. The cap at 45 percent of the shorter side
            // keeps the curves of two neighbouring corners apart.
            Vec3 from = p - (p - prev) * (t / l1), to = p + (next - p) * (t / l2);
            int steps = std::max(2, static_cast<int>(turn * 8));
            for (int k = 0; k <= steps; ++k) {
                float s = static_cast<float>(k) / static_cast<float>(steps);
                // A quadratic curve from the corner's two sides: tangent to both, inside the bend.
                Vec3 q = from * ((1 - s) * (1 - s)) + p * (2 * s * (1 - s)) + to * (s * s);
                out.push_back(q);
            }
        }
        return out;
    }

    // Leaves out the points where the path runs straight on, so that corners stand out.
    static std::vector<Vec3> Simplify(const std::vector<Vec3>& in, bool loop) {
        std::vector<Vec3> out;
        const size_t n = in.size();
        for (size_t i = 0; i < n; ++i) {
            if (!loop && (i == 0 || i + 1 == n)) {
                out.push_back(in[i]);
                continue;
            }
            // Measured from the last point kept, so a slow bend adds up until it passes the limit
            // of about 0.6 degrees. Comparing neighbouring pieces alone could miss it.
            Vec3 last = out.empty() ? in[(i + n - 1) % n] : out.back();
            Vec3 d1 = Flat(in[i] - last).Normalized(), d2 = Flat(in[(i + 1) % n] - in[i]).Normalized();
            if (Dot(d1, d2) < 0.99995f) out.push_back(in[i]);
        }
        return out.size() >= 2 ? out : in;
    }

    static std::vector<Vec3> Resample(const std::vector<Vec3>& in, bool loop, float step) {
        std::vector<Vec3> out;
        if (in.empty()) return out;
        out.push_back(in.front());
        // Distance covered since the last point, carried over the corners. With step 3, a piece of
        // 10 m gets points at 3, 6 and 9 and leaves 1, so the next piece begins at 2.
        float carry = 0;
        const size_t spans = loop ? in.size() : in.size() - 1;
        for (size_t i = 0; i < spans; ++i) {
            Vec3 a = in[i], b = in[(i + 1) % in.size()];
            float length = (b - a).Length();
            float s = step - carry;
            while (s < length) {
                out.push_back(a + (b - a) * (s / length));
                s += step;
            }
            carry = length - (s - step);
        }
        if (!loop && (out.back() - in.back()).Length() > 0.5f) out.push_back(in.back());
        if (loop && out.size() > 2 && (out.back() - out.front()).Length() < step * 0.5f) out.pop_back();
        return out;
    }

    bool Routes() {
        for (size_t r = 0; r < map_.routes.size(); ++r) {
            const MapRoute& route = map_.routes[r];
            std::vector<Vec3> path;
            float width = 1e9f;
            const std::vector<std::string>& through = route.through;
            // Three names make three legs on a loop, the last back to the start, and two on an
            // open route. The first name must exist on the map, since FindNode's result is used at
            // once.
            const size_t legs = route.loop ? through.size() : through.size() - 1;
            path.push_back(Vec3{map_.FindNode(through[0])->x, 0, map_.FindNode(through[0])->z});
            for (size_t k = 0; k < legs; ++k) {
                const std::string& a = through[k];
                const std::string& b = through[(k + 1) % through.size()];
                if (!Stretch(a, b, path, width)) {
                    error_ = map_.file + ": routes[" + std::to_string(r) + "].through[" + std::to_string((k + 1) % through.size()) +
                             "]: no road joins '" + a + "' and '" + b + "'";
                    return false;
                }
            }
            if (route.loop) path.pop_back();  // the loop came back to its first point
            for (Vec3& p : path) p.y = StandHeight(p.x, p.z);
            if (path.size() < 2) {
                error_ = map_.file + ": routes[" + std::to_string(r) + "]: the route has no length";
                return false;
            }
            // Simplify has to come first: between points 4 m apart, Fillet's cap would allow cuts
            // of 1.8 m at most and leave corners nearly square. Resample then evens out the
            // spacing, which is dense in the curves.
            std::vector<Vec3> line = Resample(Fillet(Simplify(path, route.loop), route.loop, 1.2f * width), route.loop, 3.f);
            // The rounded line cuts across corners, where its blended heights need not fit the
            // surface, so they are read again.
            for (Vec3& p : line) p.y = StandHeight(p.x, p.z);
            out_.routes.push_back({route.name, line, route.loop, width});
        }
        return true;
    }

    // Two lanes on every road, one each way, a quarter of the width from the middle:
    // traffic keeps to the right.
    void Lanes() {
        for (const DenseRoad& d : roads_) {
            for (int way : {1, -1}) {
                BuiltLine lane;
                lane.name = d.road->name + (way > 0 ? " forward" : " back");
                lane.loop = d.loop;
                lane.width = d.road->width / 2;
                const size_t n = d.points.size();
                for (size_t k = 0; k < n; ++k) {
                    size_t i = way > 0 ? k : n - 1 - k;
                    // The direction spans both neighbours, or the one there is at an open end.
                    // Times way it follows the lane, so the same rule for right puts the two lanes
                    // on opposite sides: 2.5 m from the middle of a 10 m road.
                    Vec3 f = Flat((i + 1 < n || d.loop ? d.At(i + 1) : d.At(i)) - (i > 0 || d.loop ? d.At(i == 0 ? n - 1 : i - 1) : d.At(i)))
                                 .Normalized() * static_cast<float>(way);
                    Vec3 right{f.z, 0, -f.x};
                    lane.points.push_back(d.At(i) + right * (d.half / 2));
                }
                out_.lanes.push_back(std::move(lane));
            }
        }
    }

    void Anchors() {
        for (const MapAnchor& a : map_.anchors) {
            // A name takes the place of the given point, and a name to look toward replaces the
            // given heading.
            MapPoint p = a.at.empty() ? a.point : *map_.FindNode(a.at);
            float heading = a.heading;
            if (!a.toward.empty()) {
                const MapPoint* t = map_.FindNode(a.toward);
                heading = std::atan2(t->x - p.x, t->z - p.z) * 180 / kPi;
            }
            out_.anchors.push_back({a.name, {p.x, StandHeight(p.x, p.z), p.z}, heading});
        }
        for (const BuiltLine& route : out_.routes) {
            // Each route also gets a start facing its second point, and an open one a finish
            // facing on out of its last piece.
            Vec3 a = route.points[0], b = route.points[1];
            out_.anchors.push_back({route.name + " Start", a, std::atan2(b.x - a.x, b.z - a.z) * 180 / kPi});
            if (!route.loop) {
                Vec3 e = route.points.back(), f = route.points[route.points.size() - 2];
                out_.anchors.push_back({route.name + " Finish", e, std::atan2(e.x - f.x, e.z - f.z) * 180 / kPi});
            }
        }
    }

    const MapData& map_;
    BuiltMap& out_;
    std::string& error_;
    MapMesh mesh_;
    Dice dice_;
    std::vector<DenseRoad> roads_;
    std::vector<Vec3> junctions_;
    // Borrowed from a local in Build, so the height and distance helpers that use it work during
    // Build alone.
    const RoadIndex* index_ = nullptr;
    int cells_ = 1;
    std::vector<float> heights_;
    int placed_ = 0;
};

}  // namespace

// Built on the first call and shared after that. The place in the list is the material's number,
// so a new entry goes at the end here and in Mat just before kMaterialCount.
const std::vector<MapMaterial>& MapMaterials() {
    static const std::vector<MapMaterial> materials = {
        {"Road", "Asphalt", {1, 1, 1, 1}, 0.25f, {0, 0, 0, 1}, false},
        {"Dirt Road", "Asphalt", {1.6f, 1.22f, 0.86f, 1}, 0.05f, {0, 0, 0, 1}, false},
        {"Concrete", "Concrete", {0.92f, 0.92f, 0.9f, 1}, 0.15f, {0, 0, 0, 1}, false},
        {"Grass", "Grass", {1, 1, 1, 1}, 0.05f, {0, 0, 0, 1}, false},
        {"Soil", "Asphalt", {1.55f, 1.32f, 1.0f, 1}, 0.05f, {0, 0, 0, 1}, false},
        {"Sand", "Sand", {1, 1, 1, 1}, 0.05f, {0, 0, 0, 1}, false},
        {"Pavement", "Concrete", {0.78f, 0.77f, 0.74f, 1}, 0.1f, {0, 0, 0, 1}, false},
        {"Kerb", "Concrete", {1, 1, 0.97f, 1}, 0.2f, {0, 0, 0, 1}, false, 120},
        {"Marking", "", {0.95f, 0.95f, 0.92f, 1}, 0.3f, {0, 0, 0, 1}, false, 120},
        {"Facade", "Windows", {1, 1, 1, 1}, 0.6f, {0, 0, 0, 1}, true},
        {"Shop Front", "Windows", {0.95f, 0.85f, 0.75f, 1}, 0.4f, {0, 0, 0, 1}, true},
        {"Shed", "Concrete", {0.7f, 0.74f, 0.78f, 1}, 0.3f, {0, 0, 0, 1}, true},
        {"Plaster", "Concrete", {0.95f, 0.88f, 0.75f, 1}, 0.1f, {0, 0, 0, 1}, true},
        {"Roof", "Concrete", {0.45f, 0.45f, 0.47f, 1}, 0.1f, {0, 0, 0, 1}, true},
        {"Props", "", {1, 1, 1, 1}, 0.35f, {0, 0, 0, 1}, true},
        {"Leaves", "", {1, 1, 1, 1}, 0.05f, {0, 0, 0, 1}, true, 450},
        {"Lamp", "", {1, 0.95f, 0.8f, 1}, 0.5f, {0.9f, 0.8f, 0.55f, 1}, false, 250},
        {"Water", "Water", {0.8f, 0.9f, 1, 1}, 0.9f, {0, 0, 0, 1}, false},
        {"Rock", "Concrete", {0.58f, 0.55f, 0.5f, 1}, 0.1f, {0, 0, 0, 1}, true},
        // Props as thin as lamp posts and tree trunks, which vanish sooner than a container.
        {"Poles", "", {1, 1, 1, 1}, 0.35f, {0, 0, 0, 1}, true, 250},
    };
    return materials;
}

const BuiltAnchor* BuiltMap::FindAnchor(const std::string& anchor) const {
    for (const BuiltAnchor& a : anchors)
        if (a.name == anchor) return &a;
    return nullptr;
}

const BuiltLine* BuiltMap::FindRoute(const std::string& route) const {
    for (const BuiltLine& r : routes)
        if (r.name == route) return &r;
    return nullptr;
}

// The builder serves one call and is thrown away. out is emptied first, so what it held before is
// gone even on failure.
bool BuildMap(const MapData& map, BuiltMap& out, std::string& error) {
    error.clear();
    return Builder(map, out, error).Build();
}

}  // namespace content
