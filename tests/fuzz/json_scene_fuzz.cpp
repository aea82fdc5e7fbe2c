// Any text as a scene file: read as JSON, then built as a scene, with every component class
// and the game's prefabs known. A refusal is fine; a crash, a hang or a leak is not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_setup.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/json.h"
#include "engine/data/scene_loader.h"
#include "engine/physics/physics_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value doc;
    std::string error;
    if (!engine::ParseJson(std::string(reinterpret_cast<const char*>(data), size), doc, error)) return 0;
    // Each input gets an engine of its own, with the game's classes and prefabs.
    engine::Engine engine;
    app::RegisterAllComponents(engine.types());
    engine.assets().SetRoot(DRIFT_ASSETS_DIR);
    engine::RegisterPrefabFolder(engine, engine.assets().Path("prefabs"));
    content::AddBuiltContent(engine);
    engine::physics::Install(engine);
    engine::BuildScene(engine, doc, "fuzz.json", error);
    return 0;
}
