#pragma once
// A driving map as its file describes it (assets/maps/<Scene>.json, documented in
// docs/maps.md): the ground and its hills, named road points, roads through them, street
// grids and roundabouts (expanded here into points, roads and building lots), paved areas,
// water, building lots, rows and scatters of props, the routes of the levels and the named
// anchors that scene files refer to. Reading checks every field and refuses a broken file
// with a message naming the file and the field; nothing in it can make the builder crash or
// run without end.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/value.h"
#include "engine/data/assets.h"

namespace content {

// What a triangle of the world is made of. The first kinds are road: a wheel on them is on
// the road. Grip is the tyre's friction against dry asphalt.
enum class Surface { Asphalt, Concrete, Dirt, Kerb, Grass, Soil, Sand, Pavement, Solid };
inline constexpr int kSurfaceCount = 9;
struct SurfaceInfo {
    const char* name;
    float grip;
    bool road;
};
inline constexpr SurfaceInfo kSurfaceInfo[kSurfaceCount] = {
    {"asphalt", 1.00f, true}, {"concrete", 0.95f, true}, {"dirt", 0.75f, true},
    {"kerb", 0.90f, true},    {"grass", 0.60f, false},   {"soil", 0.68f, false},
    {"sand", 0.55f, false},   {"pavement", 0.90f, false}, {"solid", 0.80f, false}};
inline bool IsRoadSurface(int surface) {
    return surface >= 0 && surface < kSurfaceCount && kSurfaceInfo[surface].road;
}

struct MapPoint {
    float x = 0, z = 0;
};
struct MapRect {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

struct MapHill {
    MapPoint at;
    float radius = 100, height = 10;
};

struct MapRoad {
    std::string name;
    std::vector<MapPoint> points;
    std::vector<std::string> nodes;  // per point: the named point it is, or empty
    float width = 10;
    Surface surface = Surface::Asphalt;
    bool loop = false;
    bool smooth = false;     // a curve through the points rather than straight pieces
    bool markings = true;
    bool kerbs = true;
    bool pavements = false;  // walkable strips along both sides
};

struct MapArea {
    MapRect rect;
    Surface surface = Surface::Concrete;
};

enum class LotStyle { Towers, Shops, Warehouses, Houses, Park };
struct MapLot {
    MapRect rect;
    float minHeight = 8, maxHeight = 30;
    LotStyle style = LotStyle::Towers;
};

enum class PropKind { Light, Tree, Palm, Barrier, Container, Crane, Rock, Bush };
struct MapProps {
    PropKind kind = PropKind::Tree;
    std::string along;  // a road's name: a row beside it
    int side = 0;       // -1 left, 1 right, 0 both (beside a road)
    float offset = 0;   // from the road's edge outward, metres
    bool line = false;  // a row from `from` to `to`
    MapPoint from, to;
    bool scatter = false;  // `count` of them at random in `area`, off the roads
    MapRect area;
    int count = 0;
    float spacing = 20;
    int stack = 1;  // containers: how high
};

struct MapRoute {
    std::string name;
    std::vector<std::string> through;  // named points joined by roads
    bool loop = false;
};

struct MapAnchor {
    std::string name;
    std::string at;  // a named point, or empty for `point`
    MapPoint point;
    std::string toward;  // a named point to face, or empty for `heading`
    float heading = 0;   // degrees from +Z toward +X
};

struct MapData {
    std::string file;  // for messages
    std::string name;
    float size = 1000;  // the square the map covers, metres, centred on the origin
    float cell = 10;    // ground grid spacing
    float chunk = 100;  // merged pieces of the world
    Surface ground = Surface::Grass;
    engine::Color sky{0.55f, 0.7f, 0.9f, 1};
    engine::Color fog{0.7f, 0.78f, 0.88f, 1};
    float sunPitch = 50, sunYaw = -30;
    uint32_t seed = 1;
    float waterLevel = -1.5f;
    std::vector<MapHill> hills;
    std::vector<std::pair<std::string, MapPoint>> nodes;
    std::vector<MapRoad> roads;
    std::vector<MapArea> areas;
    std::vector<MapRect> water;
    std::vector<MapLot> lots;
    std::vector<MapProps> props;
    std::vector<MapRoute> routes;
    std::vector<MapAnchor> anchors;

    const MapPoint* FindNode(const std::string& node) const;
    const MapRoad* FindRoad(const std::string& road) const;
};

// Limits that keep a map's build bounded.
inline constexpr float kMaxMapSize = 4000;
inline constexpr size_t kMaxRoadPoints = 4000;
inline constexpr size_t kMaxItems = 2000;  // roads, lots, props rows, routes, anchors, each
inline constexpr int kMaxProps = 20000;     // props placed in all

// Reads a map document. False with "<file>: <field>: what is wrong" in `error`.
bool ReadMap(const engine::Value& document, const std::string& file, MapData& out, std::string& error);
// Reads assets/maps/<name>.json.
bool LoadMap(const engine::Assets& assets, const std::string& name, MapData& out, std::string& error);

}  // namespace content
