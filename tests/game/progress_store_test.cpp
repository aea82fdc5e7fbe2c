// The game's view of the store: how scripts reach it and how car names become keys.
#include "game/core/progress_store.h"

#include <gtest/gtest.h>

#include "engine/store/store_system.h"
#include "game/core/keys.h"
#include "tests/support/test_scene.h"

namespace {

// Scripts reach saved progress through ProgressStore::Of, which gives one store per engine: backed
// by the store system's file when one is open, otherwise kept in memory. Values written there are
// read back through the same view or straight from the system. CarName and CarKey then turn the
// name of a spawned object into the key its data is saved under.
TEST(ProgressStore, EveryScriptOfAnEngineSharesItsStore) {
    testing_support::TempDir dir;
    engine::Engine engine;
    auto* system = engine.AddSystem(std::make_unique<engine::StoreSystem>(engine));
    system->Open(dir.File("progress.db"));
    game::ProgressStore::Of(engine).WriteInt("Money", 5000);
    EXPECT_EQ(&game::ProgressStore::Of(engine), &game::ProgressStore::Of(engine));
    EXPECT_EQ(system->store().ReadInt("Money"), 5000);
    EXPECT_TRUE(system->store().saving());
}

TEST(ProgressStore, EachEngineHasItsOwnEvenAtAReusedAddress) {
    // Each engine is destroyed at the end of its round, so the next may get the same address. A
    // store remembered by address alone would still hold Money from the round before.
    for (int round = 0; round < 3; ++round) {
        auto engine = std::make_unique<engine::Engine>();
        game::ProgressStore& store = game::ProgressStore::Of(*engine);
        EXPECT_FALSE(store.Contains("Money")) << "round " << round;
        store.WriteInt("Money", round);
        EXPECT_EQ(game::ProgressStore::Of(*engine).ReadInt("Money"), round);
    }
}

TEST(ProgressStore, AnEngineWithoutAStoreFileKeepsProgressInMemoryAndSaysSo) {
    engine::Engine engine;
    game::ProgressStore::Of(engine).WriteText("Place", "Garage");
    EXPECT_EQ(game::ProgressStore::Of(engine).ReadText("Place"), "Garage");
    EXPECT_TRUE(engine.log().Contains("saved progress: no store file; progress is kept in memory only"));
}

// Only an exact "(Clone)" at the end is removed, as often as it repeats. A space before it stays,
// so "Car_20 (Clone)" gives a name ending in a space.
TEST(CarName, DropsWhatSpawningAddsAndNothingElse) {
    struct Case {
        const char* object;
        const char* name;
    } cases[] = {{"Car_20", "Car_20"},
                 {"Car_20(Clone)", "Car_20"},
                 {"Car_20(Clone)(Clone)", "Car_20"},
                 {"(Clone)Car_20", "(Clone)Car_20"},
                 {"Car_20 (Clone)", "Car_20 "},
                 {"Car_20(clone)", "Car_20(clone)"},
                 {"", ""}};
    for (auto& c : cases) EXPECT_EQ(game::CarName(c.object), c.name) << c.object;
    EXPECT_EQ(game::CarKey(game::CarName("Car_20(Clone)"), game::suffix::Red), "Car_20Red");
    // The owned suffix adds nothing, so a car's ownership is saved under its bare name.
    EXPECT_EQ(game::CarKey("Zerar", game::suffix::Owned), "Zerar");
}

}  // namespace
