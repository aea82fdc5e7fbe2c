#include "app/game_setup.h"

#include <unistd.h>

#include <filesystem>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/platform.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/register_engine.h"
#include "game/register_game.h"

namespace app {

void RegisterAllComponents() {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
}

std::string DefaultStorePath() { return engine::UserDataDirectory() + "/progress.db"; }

std::string DefaultAssetsDirectory(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An installed copy keeps its assets beside the program; a build uses the source tree's.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) self = fs::path(argv0);
    fs::path beside = self.parent_path() / "assets";
    if (fs::is_directory(beside / "scenes", ec)) return beside.string();
    return DRIFT_ASSETS_DIR;
}

SetupResult SetUpGame(engine::Engine& engine, const GameSetup& setup, std::string& message) {
    RegisterAllComponents();
    engine::Assets::SetRoot(setup.assets);
    engine::RegisterPrefabFolder(engine::Assets::Path("prefabs"));
    content::AddBuiltContent(engine);
    engine.AddSceneSource(std::make_unique<engine::SceneFolder>(engine::Assets::Path("scenes")));
    engine.SetFallbackScene(kMenuScene);
    (void)message;
    (void)setup.storePath;
    return SetupResult::Ready;
}

RunnerHooks MakeRunnerHooks(engine::Engine&) {
    RunnerHooks hooks;
    return hooks;
}

}  // namespace app
