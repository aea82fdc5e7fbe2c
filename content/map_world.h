#pragma once
// The world of a driving scene, as a prefab built from its map file: a scene places
// {"prefab": "<Scene> Map", "name": "Map"} and its game objects refer to what is inside:
//
//   Map/Directional Light        the sun (shadows, light colour)
//   Map/Chunks/Chunk C_R         one smoothed collision mesh per chunk (ground and roads)
//                                and a StaticMesh per material
//   Map/Materials/<name>         the shared materials the chunks are drawn in
//   Map/Solids                   one collision mesh of every wall and prop
//   Map/Anchors/<name>           named places: "Spawn0", "Drift0 Start", "Race3 Finish", ...
//   Map/Routes/<name>            the levels' routes as RacingLines ("Drift0", "Race0", ...)
//   Map/Lanes/<road> forward|back  directed traffic lanes
//   Map/Walkable                 where people may walk (WalkableArea)
//
// A map is built once per run and kept; each scene load places a fresh copy of its objects.
#include <memory>
#include <string>
#include <vector>

#include "content/map_builder.h"
#include "engine/render/texture.h"

namespace engine {
class Assets;
class Engine;
class GameObject;
}

namespace content {

// The names of the maps in assets/maps (each file's name without ".json").
std::vector<std::string> MapNames(const engine::Assets& assets);

// Reads and builds a map (or returns the one built before).
class MapCache {
public:
    std::shared_ptr<const BuiltMap> Get(const engine::Assets& assets, const std::string& name, std::string& error);
    // The map seen from above, for the minimap: drawn once per map.
    std::shared_ptr<const engine::TextureImage> Picture(const BuiltMap& map);

private:
    std::vector<std::pair<std::string, std::shared_ptr<const BuiltMap>>> built_;
    std::vector<std::pair<std::string, std::shared_ptr<const engine::TextureImage>>> pictures_;
};

// The world's objects under `parent`; returns the root. With a picture, the map carries it
// for the minimaps.
engine::GameObject* PlaceMap(engine::Engine& engine, const BuiltMap& map, engine::GameObject* parent,
                             std::shared_ptr<const engine::TextureImage> picture = nullptr);

// Registers the prefab "<name> Map" of every map.
void AddMaps(engine::Engine& engine);

}  // namespace content
