// The store as a part of the engine: its messages reach the log, and scene loads fold the
// log into the file.
#include "engine/store/store_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_scene.h"

namespace {

namespace fs = std::filesystem;

// Runs the store inside a real engine and looks at it from outside: once through the engine's log,
// once through a copy of the database file. The scene source accepts any name and builds nothing,
// so a scene load can run its course with no content behind it.
class EmptyScenes : public engine::SceneSource {
public:
    bool Has(const std::string&) const override { return true; }
    bool Build(engine::Engine&, const std::string&, std::string&) override { return true; }
};

TEST(StoreSystem, ItsMessagesGoToTheEngineLog) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("progress.db")) << std::string(3000, '?');
    engine::Engine engine;
    auto* system = engine.AddSystem(std::make_unique<engine::StoreSystem>(engine));
    auto status = system->Open(dir.File("progress.db"));
    EXPECT_EQ(status.result, engine::KeyValueStore::OpenResult::Replaced);
    EXPECT_TRUE(engine.log().Contains("error: " + status.message)) << status.message;
}

TEST(StoreSystem, ASceneLoadFoldsTheLogIntoTheFile) {
    testing_support::TempDir dir;
    std::string path = dir.File("progress.db");
    engine::Engine engine;
    engine.AddSceneSource(std::make_unique<EmptyScenes>());
    auto* system = engine.AddSystem(std::make_unique<engine::StoreSystem>(engine));
    system->Open(path);
    system->store().WriteInt("Money", 77);

    // Copies the main file without the log beside it and opens the copy as a store of its own, so
    // a value shows up only once it has been folded into the file. Until then the key is missing
    // and reads as 0. Each call needs a new copy name, because copy_file fails on an existing
    // target.
    auto fileAlone = [&](const char* copy) {
        fs::copy_file(path, dir.File(copy));
        engine::KeyValueStore store;
        store.Open(dir.File(copy));
        return store.ReadInt("Money");
    };
    EXPECT_EQ(fileAlone("before.db"), 0);
    engine.LoadSceneNow("Garage");
    EXPECT_EQ(fileAlone("after.db"), 77);
}

}  // namespace
