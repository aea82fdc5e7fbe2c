// drift: the game's program. Without --headless it opens a window; with it, it runs at fixed
// frame steps as fast as it can, optionally playing a scenario script.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/game_setup.h"
#include "app/headless/headless_loop.h"
#include "app/headless/scenario_runner.h"
#include "app/options.h"
#include "app/telemetry.h"
#include "app/window_entry.h"
#include "engine/core/engine.h"
#include "engine/core/platform.h"
#include "engine/core/reflection.h"
#include "engine/core/terminal_text.h"

namespace {

// Fills a bare engine's type registry and prints it, so no scene, store or game setup is needed. A
// field prints as "field" when it is settable and as "state" otherwise, and the colon is left out
// where there is no doc text.
void ListComponents() {
    engine::Engine engine;
    app::RegisterAllComponents(engine.types());
    for (const engine::ComponentType* type : engine.types().All()) {
        std::printf("%s%s%s\n", type->name.c_str(), type->doc.empty() ? "" : ": ", type->doc.c_str());
        for (auto& f : type->fields)
            std::printf("  %s %s (%s)%s%s\n", f.settable ? "field" : "state", f.name.c_str(), f.kind.c_str(),
                        f.doc.empty() ? "" : ": ", f.doc.c_str());
        for (auto& h : type->handlers)
            std::printf("  handler %s(%s)\n", h.name.c_str(), engine::ArgKindName(h.arg));
    }
}

// A store in a fresh temporary folder, removed when the run ends.
struct TempStore {
    std::string dir;
    ~TempStore() {
        // The error_code form does not throw, which matters in a destructor; a folder that cannot
        // be removed is left behind silently. An empty dir means no temporary store was made, so
        // nothing is deleted.
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

// The order of steps sets the exit status: arguments and the script are checked first and give 2,
// while a missing display or a failed setup gives 1. Arguments are parsed in full before --help is
// honoured, so "--help --bogus" still ends with 2.
int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "drift: %s\n\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("drift %s\n", DRIFT_VERSION);
        return 0;
    }
    if (options.listComponents) {
        ListComponents();
        return 0;
    }

    app::Script script;
    if (!options.script.empty() && !app::LoadScript(options.script, script, error)) {
        std::fprintf(stderr, "drift: %s\n", error.c_str());
        return 2;
    }
    if (!options.headless && !app::WindowAvailable(error)) {
        std::fprintf(stderr, "drift: %s\n", error.c_str());
        return 1;
    }

    // Declared before the engine and therefore destroyed after it: the engine is gone by the time
    // the folder with its store is deleted. Each return below runs this cleanup too.
    TempStore temp;
    app::GameSetup setup;
    setup.assets = options.assets.empty() ? app::DefaultAssetsDirectory(argv[0]) : options.assets;
    setup.storePath = options.store.empty() ? app::DefaultStorePath() : options.store;
    if (options.tempStore) {
        temp.dir = engine::MakeTemporaryFolder("drift");
        if (temp.dir.empty()) {
            std::fprintf(stderr, "drift: cannot make a temporary folder for the store\n");
            return 1;
        }
        setup.storePath = temp.dir + "/progress.db";
    }

    engine::Engine engine;
    engine.log().SetEcho(options.trace);
    // A headless run opens no browser: the address is only logged.
    if (options.headless) engine.urlOpener = [](const std::string&) { return true; };
    if (options.trace)
        engine.onSceneLoaded.push_back(
            [](const std::string& name) { std::printf("[scene] %s\n", engine::ForTerminal(name).c_str()); });
    // Seeding comes before setup and the scene load, so random draws made there also start from
    // the given seed. The test is for presence, so --seed 0 counts as a seed.
    if (options.seed) engine.random().Seed(*options.seed);
    // Testing the width alone is enough, because ParseOptions sets both sides together.
    if (options.screenWidth) engine.SetResolution(*options.screenWidth, *options.screenHeight, true);

    // What went wrong with the store has been said in the log (and on standard error).
    std::string message;
    if (app::SetUpGame(engine, setup, message) != app::SetupResult::Ready) return 1;
    if (!options.telemetry.empty()) {
        // The engine takes ownership; the raw pointer is kept only to open the file.
        auto* telemetry = engine.AddSystem(std::make_unique<app::Telemetry>());
        if (!telemetry->Open(options.telemetry, error)) {
            std::fprintf(stderr, "drift: %s\n", error.c_str());
            return 1;
        }
    }
    // Stays null without a script, and both run functions are handed that null. Being declared
    // after the engine, the runner is destroyed before it.
    std::unique_ptr<app::ScenarioRunner> runner;
    if (!options.script.empty())
        runner = std::make_unique<app::ScenarioRunner>(std::move(script), app::MakeRunnerHooks(engine));

    // Loaded last, so the trace callback and telemetry are already in place for the first scene.
    engine.LoadSceneNow(options.scene.empty() ? app::kLaunchScene : options.scene);
    if (options.headless) return app::RunHeadless(engine, options.frameDt, runner.get());
    return app::RunInWindow(engine, options, runner.get());
}
