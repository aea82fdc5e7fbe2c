/*
 * Turns map files into prefabs and places built maps in the scene. AddMaps registers a prefab per
 * map file; when one is instantiated, its callback gets the built map and its picture from a
 * shared MapCache and hands both to PlaceMap. PlaceMap then creates a fresh tree of objects:
 * light, materials, chunks, solids, anchors, lines and walkable area. The drawn meshes are shared
 * with the cached map, so they must be treated as read-only once placed.
 */
#include "content/map_world.h"

#include <algorithm>
#include <filesystem>

#include "content/map_picture.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/prefab_library.h"
#include "engine/nav/walkable_area.h"
#include "engine/physics/chunk_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/static_mesh.h"
#include "engine/ui/minimap.h"
#include "engine/vehicle/racing_line.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

std::vector<std::string> MapNames(const engine::Assets& assets) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    // With an error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(assets.Path("maps"), ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // A directory is listed in no promised order, so sorting keeps the result the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<const BuiltMap> MapCache::Get(const engine::Assets& assets, const std::string& name, std::string& error) {
    // A hit leaves error untouched. The list is searched from the front, which suits a handful of
    // maps.
    for (auto& [n, map] : built_)
        if (n == name) return map;
    MapData data;
    auto map = std::make_shared<BuiltMap>();
    // BuildMap runs only if LoadMap succeeded. A failure returns null with nothing stored, so the
    // next call tries again from the file.
    if (!LoadMap(assets, name, data, error) || !BuildMap(data, *map, error)) return nullptr;
    built_.emplace_back(name, map);
    return map;
}

std::shared_ptr<const engine::TextureImage> MapCache::Picture(const BuiltMap& map) {
    constexpr int kMinimapPixels = 1024;
    // Pictures are keyed by the name inside the built map, while Get uses the file's name. Maps
    // sharing an inner name would share the first one's picture.
    for (auto& [n, picture] : pictures_)
        if (n == map.name) return picture;
    auto picture = std::make_shared<const engine::TextureImage>(DrawMapPicture(map, kMinimapPixels, false));
    pictures_.emplace_back(map.name, picture);
    return picture;
}

namespace {

// The triangles of the chunks around `chunk` that come within a few metres of it: enough
// for its seams to be smoothed against them.
std::vector<Vec3> Neighbours(const BuiltMap& map, size_t chunk) {
    const BuiltChunk& own = map.chunks[chunk];
    const float half = map.size / 2, reach = 3;
    // The chunk's square grown by reach on all sides: with size 1000, chunk 100 and column 2, the
    // chunk runs from -300 to -200 and the range from -303 to -197.
    const float x0 = -half + map.chunk * static_cast<float>(own.column) - reach, x1 = x0 + map.chunk + 2 * reach;
    const float z0 = -half + map.chunk * static_cast<float>(own.row) - reach, z1 = z0 + map.chunk + 2 * reach;
    std::vector<Vec3> out;
    for (size_t k = 0; k < map.chunks.size(); ++k) {
        const BuiltChunk& other = map.chunks[k];
        // Empty chunks were dropped from the list, so neighbours can't be found by index
        // arithmetic; column and row are compared instead. Diagonal neighbours count too.
        if (k == chunk || std::abs(other.column - own.column) > 1 || std::abs(other.row - own.row) > 1) continue;
        for (size_t t = 0; t + 2 < other.triangles.size(); t += 3) {
            bool near = false;
            for (size_t v = 0; v < 3 && !near; ++v) {
                Vec3 p = other.vertices[static_cast<size_t>(other.triangles[t + v])];
                near = p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1;
            }
            // One corner in range brings in the whole triangle, as three plain positions without
            // indices.
            if (near)
                for (size_t v = 0; v < 3; ++v) out.push_back(other.vertices[static_cast<size_t>(other.triangles[t + v])]);
        }
    }
    return out;
}

// Used for routes and lanes alike: the points are copied into a RacingLine on an object of its
// own.
engine::RacingLine* Line(engine::Engine& engine, GameObject* parent, const BuiltLine& line) {
    GameObject* o = engine.CreateObject(line.name, parent);
    auto* path = o->AddComponent<engine::RacingLine>();
    path->points = line.points;
    path->loop = line.loop;
    path->width = line.width;
    return path;
}

}  // namespace

GameObject* PlaceMap(engine::Engine& engine, const BuiltMap& map, GameObject* parent,
                     std::shared_ptr<const engine::TextureImage> picture) {
    GameObject* root = engine.CreateObject(map.name + " Map", parent);

    // The name the level's shadows setting looks for.
    GameObject* sun = engine.CreateObject("Directional Light", root);
    sun->localRotation = engine::Quat::Euler({map.sunPitch, map.sunYaw, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->shadows = engine::LightShadows::Soft;

    // One shared material of each kind; each chunk is one object drawing a mesh per material.
    const auto& looks = MapMaterials();
    GameObject* materialsRoot = engine.CreateObject("Materials", root);
    // Kept in the order of MapMaterials(), because the chunks' mesh keys are used as indices into
    // both lists below.
    std::vector<engine::Material*> materials;
    for (const MapMaterial& look : looks) {
        auto* material = engine.CreateObject(look.name, materialsRoot)->AddComponent<engine::Material>();
        material->color = look.color;
        material->mainTexture = look.texture;
        material->smoothness = look.smoothness;
        material->emission = look.emission;
        materials.push_back(material);
    }
    // One grip per row of kSurfaceInfo, in table order, handed to the colliders beside their
    // surface numbers. Reordering the table without the surface kinds would mix them up.
    std::vector<float> grip;
    for (const SurfaceInfo& s : kSurfaceInfo) grip.push_back(s.grip);
    GameObject* chunks = engine.CreateObject("Chunks", root);
    for (size_t i = 0; i < map.chunks.size(); ++i) {
        const BuiltChunk& chunk = map.chunks[i];
        GameObject* o = engine.CreateObject("Chunk " + std::to_string(chunk.column) + "_" + std::to_string(chunk.row), chunks);
        // A chunk may hold nothing but walls or drawn faces, and then it gets no ground collider.
        if (!chunk.triangles.empty()) {
            auto* collider = o->AddComponent<engine::ChunkCollider>();
            collider->vertices = chunk.vertices;
            collider->triangles = chunk.triangles;
            collider->surfaces = chunk.surfaces;
            collider->surfaceGrip = grip;
            collider->neighbours = Neighbours(map, i);
        }
        for (const auto& [index, mesh] : chunk.meshes) {
            auto* drawn = o->AddComponent<engine::StaticMesh>();
            // Shares the cached geometry through its pointer, so placing the map again does not
            // duplicate the meshes.
            drawn->geometry = mesh;
            drawn->sharedMaterial = materials[static_cast<size_t>(index)];
            drawn->castShadows = looks[static_cast<size_t>(index)].castShadows;
            drawn->drawDistance = looks[static_cast<size_t>(index)].drawDistance;
        }
    }

    // Walls and props of the whole map in one plain mesh: one body that never moves costs a
    // frame less than one per chunk, and its tree finds the few walls near a car as quickly.
    auto* walls = engine.CreateObject("Solids", root)->AddComponent<engine::MeshCollider>();
    for (const BuiltChunk& chunk : map.chunks) {
        // Chunk indices start from 0, so they are shifted by the vertices already merged: after a
        // first chunk of 300 vertices, index 5 of the second becomes 305. The count must be read
        // before the insert.
        const int base = static_cast<int>(walls->vertices.size());
        walls->vertices.insert(walls->vertices.end(), chunk.solidVertices.begin(), chunk.solidVertices.end());
        for (int t : chunk.solidTriangles) walls->triangles.push_back(base + t);
    }

    GameObject* anchors = engine.CreateObject("Anchors", root);
    for (const BuiltAnchor& a : map.anchors) {
        GameObject* o = engine.CreateObject(a.name, anchors);
        // Local to the map's root, so anchors move with the map if its parent is moved.
        o->localPosition = a.position;
        o->localRotation = engine::Quat::AngleAxis(a.heading, {0, 1, 0});
    }
    GameObject* routes = engine.CreateObject("Routes", root);
    for (const BuiltLine& r : map.routes) Line(engine, routes, r);
    GameObject* lanes = engine.CreateObject("Lanes", root);
    for (const BuiltLine& l : map.lanes) Line(engine, lanes, l);
    auto* walk = engine.CreateObject("Walkable", root)->AddComponent<engine::WalkableArea>();
    walk->vertices = map.walkVertices;
    walk->triangles = map.walkTriangles;
    // Without a picture the root simply has no MinimapPicture.
    if (picture) {
        auto* seen = root->AddComponent<engine::MinimapPicture>();
        seen->name = map.name;
        seen->image = std::move(picture);
        seen->size = map.size;
    }
    return root;
}

void AddMaps(engine::Engine& engine) {
    // The callbacks hold copies of this pointer, which keeps the cache alive after AddMaps returns
    // and lets all maps share it.
    auto cache = std::make_shared<MapCache>();
    for (const std::string& name : MapNames(engine.assets()))
        engine.prefabs().Register(
            name + " Map", [cache, name](engine::Engine& e, GameObject* parent, std::string& error) -> GameObject* {
                // Loading waits until the prefab is first used, so registering stays cheap and a
                // bad map file fails here, through error. The local pointer holds the map while it
                // is placed.
                std::shared_ptr<const BuiltMap> map = cache->Get(e.assets(), name, error);
                return map ? PlaceMap(e, *map, parent, cache->Picture(*map)) : nullptr;
            });
}

}  // namespace content
