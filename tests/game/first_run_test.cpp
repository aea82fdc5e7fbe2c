// What a new installation starts with, and that it starts with it only once.
#include "game/core/first_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>

#include "engine/data/assets.h"
#include "game/core/keys.h"
#include "game/core/progress_store.h"
#include "tests/support/test_scene.h"

namespace {

using engine::StoreKind;
using engine::StoreValue;
using game::CarKey;

// The names come from the game's own table, so a car added there is covered without touching the
// tests. The check is an EXPECT because ASSERT needs a function returning void; a failed read is
// stopped by the size check in SetUp.
std::vector<std::string> TableCars() {
    engine::Assets assets(DRIFT_ASSETS_DIR);
    engine::Value column;
    std::string error;
    EXPECT_TRUE(assets.TableColumn("cars", "name", column, error)) << error;
    std::vector<std::string> cars;
    for (auto& item : column.items()) cars.push_back(item.AsString());
    return cars;
}

class FirstRun : public ::testing::Test {
protected:
    void SetUp() override {
        kv.Open(dir.File("progress.db"));
        cars = TableCars();
        // Two cars are given at the start, so a third is needed for there to be one that is not
        // owned.
        ASSERT_GE(cars.size(), 3u);
    }
    // Reopening the same file stands for a new start of the game: what is read afterwards has to
    // come from the disk.
    void Restart() {
        kv.Close();
        kv.Open(dir.File("progress.db"));
    }

    // The order of these members matters: the directory is created first and destroyed last, so
    // the database file in it outlives the store that has it open, and the progress store is built
    // on a finished kv.
    testing_support::TempDir dir;
    engine::KeyValueStore kv;
    game::ProgressStore store{kv};
    std::vector<std::string> cars;
};

// Every key the first run writes, with its value. Floats are compared bit for bit.
std::map<std::string, StoreValue> Expected(const std::vector<std::string>& cars, int width, int height) {
    // These keys exist once per installation. "Zerar" and "Car_20" are bare car names and mark
    // ownership, so no other car's bare name may turn up in the store.
    std::map<std::string, StoreValue> e = {
        {"CarVolume", StoreValue::Float(0.5f)},  {"MusicVolume", StoreValue::Float(0.8f)},
        {"ResWidth", StoreValue::Int(width)},    {"ResHeight", StoreValue::Int(height)},
        {"Zerar", StoreValue::Int(1)},           {"Car_20", StoreValue::Int(1)},
        {"Money", StoreValue::Int(5000)},        {"ChooseCar", StoreValue::Int(1)},
        {"Jungle", StoreValue::Int(0)},          {"DockYard", StoreValue::Int(0)},
        {"City Same", StoreValue::Int(1)},       {"DriftLevellock", StoreValue::Int(1)},
        {"RaceLevellock", StoreValue::Int(1)},   {"Resolution", StoreValue::Int(0)},
        {"Shadow", StoreValue::Int(1)},          {"Traffic", StoreValue::Int(3)},
        {"Effect", StoreValue::Int(0)},          {"Ambient", StoreValue::Int(1)},
    };
    // Per-car keys are the car's name followed directly by a suffix, such as "ZerarRed".
    for (auto& car : cars) {
        float body = car == "Car_20" ? 0.295f : 0.619f;
        for (const char* s : {"Red", "Green", "Blue"}) e[car + s] = StoreValue::Float(body);
        for (const char* s : {"GlassRed", "GlassGreen", "GlassBlue", "Nitro", "Motor", "Fuel", "Break", "degress"})
            e[car + s] = StoreValue::Float(0.0f);
        e[car + "FSus"] = e[car + "RSus"] = StoreValue::Float(0.1f);
        e[car + "Wh"] = StoreValue::Text("Wheel1");
        e[car + "sp"] = StoreValue::Text("0");
        e[car + "Pelak"] = StoreValue::Text("Kestraline");
        e[car + "Cl"] = StoreValue::Int(17);
        e[car + "Shadow"] = StoreValue::Int(0);
    }
    return e;
}

// The comparison runs both ways: first each expected key is looked up, then each found key must be
// an expected one. Either half alone would miss extra keys or absent ones.
void ExpectExactly(const engine::KeyValueStore& kv, const std::map<std::string, StoreValue>& expected) {
    auto entries = kv.Entries();
    std::map<std::string, StoreValue> found;
    for (auto& entry : entries) found[entry.key] = entry.value;
    for (auto& [key, want] : expected) {
        auto it = found.find(key);
        if (it == found.end()) {
            // Recording the failure and moving on lists all absent keys in one run, and keeps the
            // end iterator from being dereferenced below.
            ADD_FAILURE() << key << " was not written";
            continue;
        }
        const StoreValue& got = it->second;
        EXPECT_EQ(got.kind, want.kind) << key;
        switch (want.kind) {
            case StoreKind::Int: EXPECT_EQ(got.i, want.i) << key; break;
            // Comparing the bits also tells 0.0 from -0.0, which a plain float comparison takes as
            // equal.
            case StoreKind::Float: EXPECT_EQ(std::bit_cast<uint32_t>(got.f), std::bit_cast<uint32_t>(want.f)) << key; break;
            case StoreKind::Text: EXPECT_EQ(got.text, want.text) << key; break;
        }
    }
    for (auto& [key, value] : found) EXPECT_TRUE(expected.count(key)) << key << " should not have been written";
}

TEST_F(FirstRun, FillsEveryKeyOfTheTableAndNothingElse) {
    EXPECT_TRUE(game::InitialiseFirstRun(store, 1280, 720, cars));
    auto expected = Expected(cars, 1280, 720);
    ExpectExactly(kv, expected);
    // The first comparison could be met from memory; the second, after reopening, shows that the
    // values were saved.
    Restart();
    ExpectExactly(kv, expected);
}

TEST_F(FirstRun, OnlyTheTwoStartingCarsAreOwnedAndOnlyCar20IsDarker) {
    game::InitialiseFirstRun(store, 800, 600, cars);
    for (auto& car : cars) {
        bool starter = car == "Zerar" || car == "Car_20";
        // Both checks are needed: a car that is not owned has no key at all, and reading the
        // absent key gives 0.
        EXPECT_EQ(store.Contains(CarKey(car, game::suffix::Owned)), starter) << car;
        EXPECT_EQ(store.ReadInt(car), starter ? 1 : 0) << car;
    }
    EXPECT_EQ(store.ReadFloat("Car_20Red"), 0.295f);
    // The literal key and the one built by CarKey must reach the same entry.
    EXPECT_EQ(store.ReadFloat(CarKey("Car_20", game::suffix::Red)), 0.295f);
    EXPECT_EQ(store.ReadFloat("ZerarBlue"), 0.619f);
}

TEST_F(FirstRun, TheShadowsSettingAndACarsUnderglowAreDifferentKeys) {
    game::InitialiseFirstRun(store, 800, 600, cars);
    EXPECT_EQ(store.ReadInt(game::key::Shadow), 1);
    EXPECT_EQ(store.ReadInt(CarKey("Zerar", game::suffix::Shadow)), 0);
    // Both values are swapped, so if the two keys shared an entry the second write would overwrite
    // the first and the reads would show it.
    store.WriteInt(CarKey("Zerar", game::suffix::Shadow), 1);
    store.WriteInt(game::key::Shadow, 0);
    EXPECT_EQ(store.ReadInt("ZerarShadow"), 1);
    EXPECT_EQ(store.ReadInt("Shadow"), 0);
}

TEST_F(FirstRun, ACarMissingFromTheListStartsWithNothing) {
    // With only "Zerar" in the list, "Car_20" gets none of its listed values, but its darker body
    // colour is written separately from the list.
    game::InitialiseFirstRun(store, 800, 600, {"Zerar"});
    EXPECT_FALSE(store.Contains("Car_20Wh"));
    EXPECT_EQ(store.ReadFloat("Car_20Green"), 0.295f) << "the override is written all the same";
    // Reading an absent key yields an empty text or zero instead of failing.
    EXPECT_EQ(store.ReadText("Car_2Wh"), "");
    EXPECT_EQ(store.ReadFloat("Car_2Red"), 0.0f);
}

TEST_F(FirstRun, IsSavedInOneCommitSoThatACrashCannotLeaveHalfOfIt) {
    uint64_t before = kv.commitCount();
    game::InitialiseFirstRun(store, 800, 600, cars);
    // One more commit and nothing pending means that all the keys went to disk together, so an
    // interruption leaves either none of them or the whole set.
    EXPECT_EQ(kv.commitCount(), before + 1);
    EXPECT_EQ(kv.pendingCount(), 0u);
}

TEST_F(FirstRun, ASecondStartWritesNothingEvenAfterThePlayerChangedEverything) {
    game::InitialiseFirstRun(store, 1280, 720, cars);
    // The player changes every value the first run wrote.
    for (auto& entry : kv.Entries()) {
        // Each kind gets a change that surely differs from the first value, so a second start
        // cannot recognise an earlier one by any original value, and one rewritten default would
        // show.
        switch (entry.value.kind) {
            case StoreKind::Int: kv.WriteInt(entry.key, entry.value.i + 7); break;
            case StoreKind::Float: kv.WriteFloat(entry.key, entry.value.f + 0.25f); break;
            case StoreKind::Text: kv.WriteText(entry.key, entry.value.text + "!"); break;
        }
    }
    auto played = kv.Entries();
    Restart();
    // The counter is read after the reopening, so only writes of the second start can move it.
    uint64_t writes = kv.writeCount();
    // The different screen size would change ResWidth and ResHeight if the values were written
    // again.
    EXPECT_FALSE(game::InitialiseFirstRun(store, 640, 480, cars));
    EXPECT_EQ(kv.writeCount(), writes);
    auto after = kv.Entries();
    // The loop indexes both lists, so unequal sizes must end the test first.
    ASSERT_EQ(after.size(), played.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, played[i].key);
        // All three fields are compared whatever the kind of the entry.
        EXPECT_EQ(after[i].value.i, played[i].value.i) << after[i].key;
        EXPECT_EQ(after[i].value.f, played[i].value.f) << after[i].key;
        EXPECT_EQ(after[i].value.text, played[i].value.text) << after[i].key;
    }
}

}  // namespace
