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
    // The prefab library is the process's: the cars' builders go in once.
    static bool ready = [] {
        app::RegisterAllComponents();
        engine::Assets::SetRoot(DRIFT_ASSETS_DIR);
        engine::RegisterPrefabFolder(engine::Assets::Path("prefabs"));
        engine::Engine first;
        content::AddBuiltContent(first);
        return true;
    }();
    (void)ready;
    engine::Value doc;
    std::string error;
    if (!engine::ParseJson(std::string(reinterpret_cast<const char*>(data), size), doc, error)) return 0;
    engine::Engine engine;
    engine::physics::Install(engine);
    engine::BuildScene(engine, doc, "fuzz.json", error);
    return 0;
}
