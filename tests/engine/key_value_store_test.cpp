/*
 * Checks that a key-value store gives back exactly what was written, from memory and from its
 * SQLite file. The fixture opens a store in a temporary directory and gathers the lines it
 * reports. Tests write through that store and then look at it in one of three ways: directly,
 * after Reopen has closed and opened the file, or through CrashCopy, which opens a copy of the
 * files while the original is still in use. Writes go to a log beside the main file until a
 * checkpoint, so a copy without the log shows what has reached the main file.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "tests/support/test_scene.h"

namespace {

using engine::KeyValueStore;
using engine::StoreKind;
using engine::StoreValue;
using testing_support::TempDir;
namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reporter is set before Open so that anything said while opening is gathered too.
        store.SetReporter([this](const std::string& line) { messages.push_back(line); });
        ASSERT_EQ(store.Open(path).result, KeyValueStore::OpenResult::Opened);
    }
    // Closes and opens again, as a restart of the game does.
    void Reopen() {
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on.
        store.Close();
        ASSERT_EQ(store.Open(path).result, KeyValueStore::OpenResult::Opened);
    }

    // The store as a crash at this moment would leave it: a copy of its files, with the log
    // or of the main file alone.
    std::unique_ptr<KeyValueStore> CrashCopy(const std::string& name, bool withLog) {
        fs::copy_file(path, dir.File(name));
        // SQLite finds a log by the name of its database, so the copied log has to take the copy's
        // name plus "-wal", and both files must be in place before the copy is opened.
        if (withLog && fs::exists(path + "-wal")) fs::copy_file(path + "-wal", dir.File(name) + "-wal");
        auto copy = std::make_unique<KeyValueStore>();
        copy->Open(dir.File(name));
        return copy;
    }

    // The order of these members matters: path is built from dir, and as members are destroyed in
    // reverse, the store goes first, while its directory object still exists.
    TempDir dir;
    std::string path = dir.File("progress.db");
    std::vector<std::string> messages;  // outlives the store, which may report as it closes
    KeyValueStore store;
};

// Building the string byte by byte keeps zero bytes, at which a C string would end.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

TEST_F(KeyValueStoreTest, EveryValueComesBackExactlyAfterARestart) {
    const std::vector<int32_t> ints = {0, 1, -1, 5000, INT32_MIN, INT32_MAX};
    const std::vector<float> floats = {0.619f,  0.1f,  0.295f, 0.8f, -0.0f, std::numeric_limits<float>::denorm_min(),
                                       1e-40f, 3.0e38f, -FLT_MAX, std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(0x7fc01234u)};
    // The third text is given its length so that both zero bytes count, and the last is 3 << 20 =
    // 3145728 bytes long.
    const std::vector<std::string> texts = {
        "",
        "Wheel1",
        std::string("a\0b\0", 4),
        // Persian as the game stores it: presentation forms, already in display order.
        "\xEF\xBB\xA3\xEF\xBA\xAE\xEF\xBA\x8D\xEF\xBB\xA3",
        Bytes({0xff, 0xfe, 0x00, 0x80}),  // not UTF-8 at all
        std::string(3 << 20, 'x'),
    };
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_TRUE(store.WriteInt("int" + std::to_string(i), ints[i]));
    for (size_t i = 0; i < floats.size(); ++i) EXPECT_TRUE(store.WriteFloat("float" + std::to_string(i), floats[i]));
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(store.WriteText("text" + std::to_string(i), texts[i]));

    // The first pass reads before any restart. Reopen at its end makes the second pass read what
    // the file held, and the Reopen after that leaves the store open for the integrity check.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.ReadInt("int" + std::to_string(i)), ints[i]);
        // Floats are compared by their bits, since a NaN is unequal even to itself and -0.0 equals
        // 0.0.
        for (size_t i = 0; i < floats.size(); ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(store.ReadFloat("float" + std::to_string(i))),
                      std::bit_cast<uint32_t>(floats[i]))
                << "float " << i;
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(store.ReadText("text" + std::to_string(i)), texts[i]);
        Reopen();
    }
    EXPECT_EQ(store.IntegrityCheck(), "ok");
    EXPECT_TRUE(messages.empty());
}

TEST_F(KeyValueStoreTest, KeysAreExactBytes) {
    const std::vector<std::string> keys = {"Money", "money", "MONEY", "City Same", "", std::string("Car\0X", 5), "Car"};
    // Values start at 1, so a lost key, which reads as 0, cannot pass for a stored one. "Car" and
    // "Car\0X" would collide if keys ended at a zero byte.
    for (size_t i = 0; i < keys.size(); ++i) store.WriteInt(keys[i], static_cast<int32_t>(i) + 1);
    Reopen();
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.ReadInt(keys[i]), static_cast<int32_t>(i) + 1) << i;
    EXPECT_FALSE(store.Contains("Money "));
}

TEST_F(KeyValueStoreTest, MissingKeysAndOtherKindsReadAsDefaults) {
    store.WriteText("Place", "Main Menu");
    store.WriteInt("Money", 5000);
    store.WriteFloat("CarVolume", 0.5f);
    struct Case {
        const char* key;
        bool contains;
        int32_t asInt;
        float asFloat;
        const char* asText;
    };
    // A key of another kind exists but is not converted: "Money" holds 5000 and still reads as 0.0
    // when asked for a float.
    for (const Case& c : {Case{"Missing", false, 0, 0.0f, ""}, Case{"Place", true, 0, 0.0f, "Main Menu"},
                          Case{"Money", true, 5000, 0.0f, ""}, Case{"CarVolume", true, 0, 0.5f, ""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.Contains(c.key), c.contains);
        EXPECT_EQ(store.ReadInt(c.key), c.asInt);
        EXPECT_EQ(store.ReadFloat(c.key), c.asFloat);
        EXPECT_EQ(store.ReadText(c.key), c.asText);
    }
}

TEST_F(KeyValueStoreTest, AWriteReplacesAValueOfAnotherKind) {
    store.WriteInt("Shadow", 1);
    store.WriteText("Shadow", "on");
    store.WriteFloat("Money", 1.5f);
    store.WriteInt("Money", 7);
    // After the restart the old kind must be gone from the file as well, not just hidden in
    // memory.
    Reopen();
    EXPECT_EQ(store.ReadText("Shadow"), "on");
    EXPECT_EQ(store.ReadInt("Shadow"), 0);
    EXPECT_EQ(store.ReadInt("Money"), 7);
    EXPECT_EQ(store.ReadFloat("Money"), 0.0f);
}

TEST_F(KeyValueStoreTest, EntriesListEveryKeyInByteOrderWithItsKind) {
    store.WriteText("b", "two");
    store.WriteFloat("a", 0.25f);
    store.WriteInt("B", 3);
    store.WriteInt("b", 2);
    auto entries = store.Entries();
    // Four writes leave three entries, as the second "b" replaces the first. Capital B (0x42)
    // sorts before a (0x61) and b (0x62).
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "B");
    EXPECT_EQ(entries[0].value.kind, StoreKind::Int);
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].value.kind, StoreKind::Float);
    EXPECT_EQ(entries[1].value.f, 0.25f);
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_EQ(entries[2].value.kind, StoreKind::Int);
    EXPECT_EQ(entries[2].value.i, 2);
}

TEST_F(KeyValueStoreTest, CountsEveryWriteCallAndEveryCommit) {
    store.WriteInt("Money", 1);
    // Writing the same value again is not skipped: it counts as a write and as a commit of its
    // own.
    store.WriteInt("Money", 1);
    store.WriteText("Place", "Loading");
    EXPECT_EQ(store.writeCount(), 3u);
    EXPECT_EQ(store.commitCount(), 3u);
    (void)store.ReadInt("Money");
    EXPECT_EQ(store.writeCount(), 3u);
}

TEST_F(KeyValueStoreTest, ABatchIsSavedWholeOrNotAtAll) {
    store.WriteInt("before", 1);
    store.BeginBatch();
    // Inside a batch a write returns false because nothing has been saved yet; CommitBatch gives
    // the result for the whole.
    EXPECT_FALSE(store.WriteInt("one", 1));
    EXPECT_FALSE(store.WriteText("two", "2"));
    EXPECT_EQ(store.ReadInt("one"), 1);  // memory sees it at once
    // This copy includes the log, so the absence of "one" shows that the open batch is in neither
    // file. Finding "before" shows that the copy itself is readable.
    auto mid = CrashCopy("mid.db", true);
    EXPECT_TRUE(store.CommitBatch());
    auto after = CrashCopy("after.db", true);

    EXPECT_EQ(mid->ReadInt("before"), 1);
    EXPECT_FALSE(mid->Contains("one"));
    EXPECT_FALSE(mid->Contains("two"));
    EXPECT_EQ(after->ReadInt("one"), 1);
    EXPECT_EQ(after->ReadText("two"), "2");
}

TEST_F(KeyValueStoreTest, WritesLeaveTheFileAloneUntilACheckpoint) {
    // Enough writes to pass SQLite's usual automatic checkpoint, which would stall a frame.
    for (int i = 0; i < 1500; ++i) store.WriteInt("key" + std::to_string(i % 50), i);
    auto before = CrashCopy("before.db", false);
    EXPECT_TRUE(store.Checkpoint());
    auto after = CrashCopy("after.db", false);

    EXPECT_FALSE(before->Contains("key0"));
    // key49 was last written in the final round, as 1499 % 50 = 49.
    EXPECT_EQ(after->ReadInt("key49"), 1499);
}

TEST(KeyValueStoreMemory, AStoreNeverOpenedKeepsValuesInMemoryOnly) {
    KeyValueStore store;
    // False means only that the value was not saved; it can still be read from memory.
    EXPECT_FALSE(store.WriteInt("Money", 10));
    EXPECT_EQ(store.ReadInt("Money"), 10);
    EXPECT_FALSE(store.saving());
}

}  // namespace
