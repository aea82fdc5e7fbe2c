/*
 * Assembles the game on a bare engine and links the scenario runner to it. SetUpGame registers
 * types and content, opens the progress store and then applies what depends on it. MakeRunnerHooks
 * afterwards wraps the store, the autopilot and the advertising in plain functions, so the runner
 * sees only its own value types.
 */
#include "app/game_setup.h"

#include <unistd.h>

#include <filesystem>

#include "content/content.h"
#include "engine/ads/ad_system.h"
#include "engine/core/engine.h"
#include "engine/core/platform.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/physics/physics_world.h"
#include "engine/store/store_system.h"
#include "engine/vehicle/autopilot.h"
#include "game/core/progress_store.h"
#include "game/core/render_scale_setting.h"
#include "game/register_game.h"

namespace app {

void RegisterAllComponents(engine::TypeRegistry& types) { game::RegisterGameComponents(types); }

std::string DefaultStorePath() { return engine::UserDataDirectory() + "/progress.db"; }

std::string DefaultAssetsDirectory(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An installed copy keeps its assets beside the program; a build uses the source tree's.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // The link names the running program whatever the working directory is; argv0 serves only when
    // the link cannot be read.
    if (ec && argv0) self = fs::path(argv0);
    fs::path beside = self.parent_path() / "assets";
    // Asks for the scenes folder inside, so some other folder called assets is not taken by
    // mistake. The error code keeps a failed lookup from throwing, and the path fixed at build
    // time is used instead.
    if (fs::is_directory(beside / "scenes", ec)) return beside.string();
    return DRIFT_ASSETS_DIR;
}

SetupResult SetUpGame(engine::Engine& engine, const GameSetup& setup, std::string& message) {
    RegisterAllComponents(engine.types());
    // The root comes before every Path call below, since those build the prefab, scene and
    // advertising paths.
    engine.assets().SetRoot(setup.assets);
    engine::physics::Install(engine);
    engine::RegisterPrefabFolder(engine, engine.assets().Path("prefabs"));
    content::AddBuiltContent(engine);
    engine.AddSceneSource(std::make_unique<engine::SceneFolder>(engine.assets().Path("scenes")));
    engine.SetFallbackScene(kMenuScene);

    // The engine takes ownership of the system; the plain pointer is only for opening the store
    // here.
    auto* store = engine.AddSystem(std::make_unique<engine::StoreSystem>(engine));
    engine::KeyValueStore::OpenStatus status = store->Open(setup.storePath);
    message = status.message;
    // Only a store held by a running copy stops the setup, before any progress is read or
    // advertising installed. Other outcomes go on, so Ready can come with a message to show.
    if (status.result == engine::KeyValueStore::OpenResult::AlreadyRunning) return SetupResult::AlreadyRunning;
    game::ProgressStore::Of(engine);
    game::ApplyStoredRenderScale(engine);
    engine::AdSystem::Install(engine, setup.adSettings.empty() ? engine.assets().Path("ads/settings.json") : setup.adSettings,
                                   engine.assets().Path("ads/local_videos.json"));
    return SetupResult::Ready;
}

namespace {
// The kind tells which one of the value fields is filled; the others keep their defaults, so
// readers must check the kind first.
StoredValue ToStored(const engine::StoreValue& v) {
    StoredValue out;
    switch (v.kind) {
        case engine::StoreKind::Int: out.kind = StoredValue::Kind::Int; out.i = v.i; break;
        case engine::StoreKind::Float: out.kind = StoredValue::Kind::Float; out.f = v.f; break;
        case engine::StoreKind::Text: out.kind = StoredValue::Kind::Text; out.text = v.text; break;
    }
    return out;
}
}  // namespace

RunnerHooks MakeRunnerHooks(engine::Engine& engine) {
    RunnerHooks hooks;
    // The hooks below capture this plain pointer, so they must not be called once the engine's
    // store is gone.
    engine::KeyValueStore* store = &game::ProgressStore::Of(engine).store();
    hooks.readStore = [store](const std::string& key) -> std::optional<StoredValue> {
        const engine::StoreValue* v = store->Find(key);
        // A key that is not there becomes an empty optional, which is how the runner tells it from
        // a stored zero or empty text.
        if (!v) return std::nullopt;
        return ToStored(*v);
    };
    hooks.listStore = [store] {
        std::vector<StoredEntry> out;
        for (auto& e : store->Entries()) out.push_back({e.key, ToStored(e.value)});
        return out;
    };
    hooks.autopilot = engine::SetPlayerAutopilot;
    // `why` doubles as the result: any text in it means refusal, so the caller must pass it in
    // empty. The outcome is set only when a local video service exists and the word parses.
    hooks.nextAd = [](engine::Engine& e, const std::string& word, std::string& why) {
        engine::AdOutcome outcome;
        engine::LocalVideoService* local = engine::AdSystem::Of(e).local();
        if (!local) why = "the advertising service in use cannot be told how its videos end";
        else if (!engine::ParseAdOutcome(word, outcome)) why = "an ad ends rewarded, closed, error or request-error";
        else local->SetNextOutcome(outcome);
        return why.empty();
    };
    return hooks;
}

}  // namespace app
