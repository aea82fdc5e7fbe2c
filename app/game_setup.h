#pragma once
// Turns an engine into this game: its components, scenes, prefabs, store and systems.
#include <string>

#include "app/headless/scenario_runner.h"

namespace engine {
class Engine;
class TypeRegistry;
}  // namespace engine

namespace app {

inline constexpr const char* kLaunchScene = "Launch";
inline constexpr const char* kMenuScene = "Main Menu";

struct GameSetup {
    std::string assets;     // the assets folder
    std::string storePath;  // the saved-progress store
    std::string adSettings;  // the advertising settings file; empty: the one in the assets
};

enum class SetupResult { Ready, AlreadyRunning, Failed };

// Registers the game's component classes with an engine's type registry (the engine's own
// are there already).
void RegisterAllComponents(engine::TypeRegistry& types);
// `message` says what went wrong (or what was repaired) in one line for the player.
SetupResult SetUpGame(engine::Engine& engine, const GameSetup& setup, std::string& message);
// The runner's view of the store and of the game's test hooks.
RunnerHooks MakeRunnerHooks(engine::Engine& engine);

std::string DefaultStorePath();
std::string DefaultAssetsDirectory(const char* argv0);

}  // namespace app
