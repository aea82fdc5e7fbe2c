#pragma once
// Turns a map into its world: the meshes of each chunk merged per material, one collision
// mesh per chunk with a surface kind per triangle, the routes of the levels as racing
// lines, directed traffic lanes on both sides of every road, the walkable strips beside
// them, and the named anchors. Building is deterministic: the same file gives the same world.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/map_data.h"
#include "engine/render/static_mesh.h"

namespace content {

// How a material of the world looks (see the table in map_builder.cpp).
struct MapMaterial {
    const char* name;
    const char* texture;
    engine::Color color;
    float smoothness;
    engine::Color emission;
    bool castShadows;
    // Beyond this many metres from the eye the material's mesh in a chunk is left out:
    // kerbs, markings and props are then smaller than a pixel or lost in the haze. 0: always.
    float drawDistance = 0;
};
const std::vector<MapMaterial>& MapMaterials();

struct BuiltChunk {
    int column = 0, row = 0;
    std::vector<engine::Vec3> vertices;
    std::vector<int> triangles;
    std::vector<int> surfaces;  // one a triangle (Surface)
    // Walls of buildings and props: solid, but nothing rolls or slides along them, so their
    // edges need no smoothing (which costs the build most of its time).
    std::vector<engine::Vec3> solidVertices;
    std::vector<int> solidTriangles;
    // Meshes for drawing, by material index into MapMaterials().
    std::map<int, std::shared_ptr<engine::MeshGeometry>> meshes;
};

struct BuiltLine {
    std::string name;
    std::vector<engine::Vec3> points;
    bool loop = false;
    float width = 10;  // of the road it runs on (narrowest, for routes)
};

struct BuiltAnchor {
    std::string name;
    engine::Vec3 position;  // on the ground
    float heading = 0;      // degrees from +Z toward +X
};

struct BuiltBuilding {
    MapRect footprint;
    float height = 0;
    float yaw = 0;
};

struct BuiltMap {
    std::string name;
    float size = 0, chunk = 0;
    engine::Color sky, fog;
    float sunPitch = 50, sunYaw = -30;
    float waterLevel = 0;
    std::vector<MapRect> water, paved, parks;  // for pictures
    engine::Color groundColour;         // for pictures
    std::vector<BuiltChunk> chunks;
    std::vector<BuiltLine> roads;   // dense centrelines, for pictures
    std::vector<BuiltLine> routes;  // racing lines of the levels
    std::vector<BuiltLine> lanes;   // traffic lanes, each in its direction of travel
    std::vector<BuiltAnchor> anchors;
    std::vector<BuiltBuilding> buildings;
    std::vector<engine::Vec3> walkVertices;
    std::vector<int> walkTriangles;
    size_t triangleCount = 0;  // drawn
    float roadLength = 0;      // metres of road centreline

    const BuiltAnchor* FindAnchor(const std::string& name) const;
    const BuiltLine* FindRoute(const std::string& name) const;
};

// False with "<file>: <field>: what is wrong" when the map cannot be built (a route whose
// points no road joins, a map that would be too large).
bool BuildMap(const MapData& map, BuiltMap& out, std::string& error);

}  // namespace content
