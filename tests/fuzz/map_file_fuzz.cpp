// Any text as a map file: read, then built into its world (meshes, colliders, routes).
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/map_builder.h"
#include "content/map_data.h"
#include "engine/data/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value doc;
    std::string error;
    if (!engine::ParseJson(std::string(reinterpret_cast<const char*>(data), size), doc, error)) return 0;
    content::MapData map;
    if (!content::ReadMap(doc, "fuzz.json", map, error)) return 0;
    content::BuiltMap built;
    content::BuildMap(map, built, error);
    return 0;
}
