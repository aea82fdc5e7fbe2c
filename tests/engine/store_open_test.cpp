// Opening the saved-progress store: files that are not a sound store, missing folders, and a
// second game on the same store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/store/key_value_store.h"
#include "engine/store/store_log_ledger.h"
#include "tests/support/store_support.h"
#include "tests/support/test_scene.h"

namespace {

using engine::KeyValueStore;
using Result = KeyValueStore::OpenResult;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WatchedStore;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

// The files in `folder` whose names start with `prefix`, other than the store's own.
std::vector<std::string> AsideFiles(const std::string& folder, const std::string& prefix) {
    // Names are returned without their folder and include the -wal and -shm files that were moved
    // along with a store.
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        // The dot after the prefix leaves out "progress.db" and "progress.db-wal", while
        // "progress.db.corrupt-..." matches. The lock file and the draft also have that dot and
        // are excluded by their endings.
        if (name.starts_with(prefix + ".") && !name.ends_with(".lock") && !name.ends_with(".new")) out.push_back(name);
    }
    // Directory order is unspecified, and callers rely on the sorted one: a store comes first,
    // then its -shm, then its -wal.
    std::sort(out.begin(), out.end());
    return out;
}

// A store holding Money = 1234, closed as a quitting game closes it.
std::string SoundStoreBytes(const TempDir& dir) {
    // The separate name keeps this store apart from the progress.db under test in the same folder.
    std::string path = dir.File("sound.db");
    {
        // The inner scope destroys the store before the file is read, so the value is in the file
        // itself and not still in a log.
        KeyValueStore store;
        store.Open(path);
        store.WriteInt("Money", 1234);
    }
    return ReadBytes(path);
}

// One kind of unusable file and the word expected in the name it is moved to, for example
// "corrupt" in "progress.db.corrupt-...".
struct BadFile {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Receives the test's folder because some cases build a sound store there and then damage its
    // bytes.
    std::function<std::string(const TempDir&)> bytes;
    const char* asideReason;
};

class StoreOpenBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(StoreOpenBadFile, IsKeptByteForByteUnderANewNameAndAFreshStoreBegins) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    // The bytes are produced when the test runs and kept, to compare with the file that was moved
    // aside.
    std::string original = GetParam().bytes(dir);
    WriteBytes(path, original);

    WatchedStore s;
    auto status = s.store.Open(path);
    EXPECT_EQ(status.result, Result::Replaced);
    ASSERT_EQ(s.messages.size(), 1u);
    // The reporter and the caller of Open must get the same text, and the next check keeps it to a
    // single line.
    EXPECT_EQ(s.messages[0], status.message);
    EXPECT_EQ(status.message.find('\n'), std::string::npos);

    auto aside = AsideFiles(dir.path, "progress.db");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].starts_with(std::string("progress.db.") + GetParam().asideReason + "-")) << aside[0];
    EXPECT_NE(status.message.find(aside[0]), std::string::npos) << status.message;
    EXPECT_EQ(ReadBytes(dir.File(aside[0])), original);

    EXPECT_TRUE(s.store.Entries().empty());
    EXPECT_TRUE(s.store.WriteInt("Money", 5000));
    // Closing comes before the second store opens, since a path still in use would be turned away
    // as already running.
    s.store.Close();
    WatchedStore again;
    EXPECT_EQ(again.store.Open(path).result, Result::Opened);
    EXPECT_EQ(again.store.ReadInt("Money"), 5000);
    // The replacement is told once, at the open that made it; the next start is silent.
    EXPECT_TRUE(again.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreOpenBadFile,
    ::testing::Values(
        BadFile{"Garbage", [](const TempDir&) { return std::string(5000, '\x5a'); }, "corrupt"},
        BadFile{"Empty", [](const TempDir&) { return std::string(); }, "empty"},
        BadFile{"CutInHalf",
                [](const TempDir& d) {
                    std::string s = SoundStoreBytes(d);
                    // What is left still begins with a valid header, so a look at the start of the
                    // file is not enough to find the damage.
                    return s.substr(0, s.size() / 2);
                },
                "corrupt"},
        BadFile{"CutShortByAByte",
                [](const TempDir& d) {
                    std::string s = SoundStoreBytes(d);
                    // Even one missing byte must be noticed, though all the rest is as it was
                    // written.
                    return s.substr(0, s.size() - 1);
                },
                "corrupt"},
        BadFile{"HeaderOnly", [](const TempDir& d) { return SoundStoreBytes(d).substr(0, 100); }, "corrupt"},
        BadFile{"OverwrittenMiddle",
                [](const TempDir& d) {
                    std::string s = SoundStoreBytes(d);
                    // The first 4096 bytes, with SQLite's header among them, stay intact. From
                    // there each byte is the low byte of i * 7: 0 at 4096, then 7, then 14.
                    for (size_t i = 4096; i < s.size(); ++i) s[i] = static_cast<char>(i * 7);
                    return s;
                },
                "corrupt"},
        BadFile{"AnotherProgramsDatabase",
                [](const TempDir&) { return ReadBytes(DRIFT_FIXTURES_DIR "/store/other_program.sqlite"); }, "foreign"},
        BadFile{"OurMarkButAnotherTable",
                [](const TempDir&) { return ReadBytes(DRIFT_FIXTURES_DIR "/store/wrong_schema.sqlite"); }, "foreign"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreOpen, ABadStoreMovesWithItsLogsAndNothingIsEverOverwritten) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    std::vector<std::string> originals;
    for (int round = 0; round < 3; ++round) {
        // Rounds 0, 1 and 2 write 3000 times 'a', 'b' and 'c', so the content of a moved file
        // tells which round it came from.
        originals.push_back(std::string(3000, static_cast<char>('a' + round)));
        // From the second round on this replaces the fresh store that the round before left at the
        // path.
        WriteBytes(path, originals.back());
        WriteBytes(path + "-wal", "log " + std::to_string(round));
        WriteBytes(path + "-shm", "shm " + std::to_string(round));
        // The store is destroyed at the end of each round, so the next one can open the same path.
        KeyValueStore store;
        store.SetReporter([](const std::string&) {});
        EXPECT_EQ(store.Open(path).result, Result::Replaced);
    }
    // Three moves, most likely within one second: each gets a name of its own.
    auto aside = AsideFiles(dir.path, "progress.db");
    std::vector<std::string> stores;
    for (auto& name : aside)
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) stores.push_back(name);
    ASSERT_EQ(stores.size(), 3u);
    for (auto& name : stores) {
        std::string bytes = ReadBytes(dir.File(name));
        // The round is found by content because sorted names need not follow the order of the
        // moves. Bytes that match none give index 3, which the next line refuses.
        auto round = std::find(originals.begin(), originals.end(), bytes) - originals.begin();
        ASSERT_LT(round, 3) << name << " holds none of the originals";
        // Each log must sit beside the store it arrived with, under the same new name, or it could
        // later be paired with another one.
        EXPECT_EQ(ReadBytes(dir.File(name + "-wal")), "log " + std::to_string(round));
        EXPECT_EQ(ReadBytes(dir.File(name + "-shm")), "shm " + std::to_string(round));
    }
}

TEST(StoreOpen, ADamagedLogIsSetAsideAndTheProgressBeforeItKept) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    {
        // Leaving this scope closes the store, so the 700 is in the main file and does not depend
        // on the log replaced below.
        KeyValueStore store;
        store.Open(path);
        store.WriteInt("Money", 700);
    }
    std::string log = std::string(40, '\x11') + "not a log";
    WriteBytes(path + "-wal", log);

    WatchedStore s;
    auto status = s.store.Open(path);
    // Replaced is reported although only the log was moved: the value 700 still reads back, and
    // the single file set aside ends in "-wal".
    EXPECT_EQ(status.result, Result::Replaced);
    EXPECT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.store.ReadInt("Money"), 700);
    auto aside = AsideFiles(dir.path, "progress.db");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].ends_with("-wal"));
    EXPECT_NE(status.message.find(aside[0]), std::string::npos) << status.message;
    EXPECT_EQ(ReadBytes(dir.File(aside[0])), log);
    EXPECT_TRUE(s.store.WriteInt("Money", 800));
}

TEST(StoreOpen, ALogWhoseStoreIsGoneIsSetAsideNotReplayedIntoANewStore) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    pid_t child = fork();
    if (child == 0) {
        static KeyValueStore crashing;  // never closed: the log stays, as after a crash
        crashing.Open(path);
        for (int i = 0; i < 20; ++i) crashing.WriteInt("Money" + std::to_string(i), i);
        // _exit skips the destructor of the static store, which would otherwise close it.
        _exit(0);
    }
    // The files may be touched only after the child has ended, as it writes them until then.
    waitpid(child, nullptr, 0);
    // Only the store file is removed, which leaves the log and its index without an owner.
    fs::remove(path);
    std::string log = ReadBytes(path + "-wal");
    ASSERT_FALSE(log.empty());

    WatchedStore s;
    auto status = s.store.Open(path);
    EXPECT_EQ(status.result, Result::Replaced);
    EXPECT_EQ(s.messages.size(), 1u);
    auto aside = AsideFiles(dir.path, "progress.db");
    ASSERT_EQ(aside.size(), 2u);  // the log and its index
    // Of the two sorted names "-shm" comes before "-wal", so the log is the second.
    EXPECT_EQ(ReadBytes(dir.File(aside[1])), log) << aside[1];
    // None of the 20 keys in the old log may turn up in the new store.
    EXPECT_TRUE(s.store.Entries().empty());
    EXPECT_EQ(s.store.IntegrityCheck(), "ok");
    EXPECT_TRUE(s.store.WriteInt("Money", 1));
}

// The log is the store's own (the game died amid a checkpoint), but the file proves damaged:
// both go aside as they were, the log never folded into the damaged file on the way.
TEST(StoreOpen, ADamagedStoreGoesAsideWithItsOwnLogAsItWas) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    {
        // These keys are written and the store closed first, so the child's write is what the
        // surviving log is about.
        KeyValueStore store;
        store.Open(path);
        for (int i = 0; i < 300; ++i) store.WriteInt("Key" + std::to_string(i), i);
    }
    pid_t child = fork();
    if (child == 0) {
        static KeyValueStore crashing;  // never closed: the log stays, as after a crash
        crashing.SetReporter([](const std::string&) {});
        crashing.Open(path);
        crashing.WriteInt("Money", 5);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    engine::LogLedger ledger;
    ASSERT_TRUE(engine::LogLedger::Parse(ReadBytes(path + ".lock"), ledger));
    // The ledger is kept as text in the lock file. Setting this flag and writing it back makes the
    // files look as if the game had died while folding the log into the store.
    ledger.checkpointing = true;
    WriteBytes(path + ".lock", ledger.Text());
    std::string bytes = ReadBytes(path);
    // Dropping the last byte is the damage. The shortened bytes are kept, since they are what must
    // be found aside.
    bytes.pop_back();
    WriteBytes(path, bytes);
    std::string log = ReadBytes(path + "-wal");
    // Makes sure the log still counts as the store's own after the file changed; otherwise the
    // test would exercise the case of a stray log instead.
    ASSERT_EQ(engine::WhoseLog(path, ledger.Text()), engine::LogOwner::Own);

    WatchedStore s;
    auto status = s.store.Open(path);
    EXPECT_EQ(status.result, Result::Replaced);
    auto aside = AsideFiles(dir.path, "progress.db");
    ASSERT_EQ(aside.size(), 3u);  // the store, its index and its log
    EXPECT_TRUE(aside[0].starts_with("progress.db.corrupt-")) << aside[0];
    // Had the log been folded in before the damage was found, these bytes would differ from the
    // ones written above.
    EXPECT_EQ(ReadBytes(dir.File(aside[0])), bytes);
    EXPECT_EQ(ReadBytes(dir.File(aside[2])), log) << aside[2];
    EXPECT_TRUE(s.store.Entries().empty());
}

TEST(StoreOpen, ALeftoverDraftOfACrashedFirstStartIsRedone) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    // The ".new" file stands for a first start that was cut short, so it holds no progress: the
    // result is Opened, not Replaced, and nothing is reported.
    WriteBytes(path + ".new", "half a store");
    WatchedStore s;
    EXPECT_EQ(s.store.Open(path).result, Result::Opened);
    EXPECT_TRUE(s.store.WriteInt("Money", 1));
    EXPECT_TRUE(s.messages.empty());
    // AsideFiles skips names ending in ".new", so this shows that nothing was set aside, not that
    // the draft is gone.
    EXPECT_TRUE(AsideFiles(dir.path, "progress.db").empty());
}

TEST(StoreOpen, MakesTheMissingFolders) {
    TempDir dir;
    // None of the three folders exists yet, so making only the last one would not be enough.
    std::string path = dir.File("a/b/c/progress.db");
    WatchedStore s;
    EXPECT_EQ(s.store.Open(path).result, Result::Opened);
    EXPECT_TRUE(s.store.WriteInt("Money", 1));
    EXPECT_TRUE(fs::exists(path));
}

TEST(StoreOpen, AFolderThatCannotBeMadeLeavesTheGameRunningFromMemory) {
    TempDir dir;
    // A plain file in the folder's place blocks the open whatever rights the user has, so the test
    // also works as root.
    WriteBytes(dir.File("blocker"), "a file where the folder should be");
    WatchedStore s;
    auto status = s.store.Open(dir.File("blocker/progress.db"));
    EXPECT_EQ(status.result, Result::NotSaving);
    EXPECT_NE(status.message.find("blocker"), std::string::npos) << status.message;
    EXPECT_FALSE(s.store.WriteInt("Money", 10));
    EXPECT_FALSE(s.store.WriteInt("Money", 20));
    EXPECT_EQ(s.store.ReadInt("Money"), 20);
    // Both writes go to the same key, so a single entry waits, holding the later 20.
    EXPECT_EQ(s.store.pendingCount(), 1u);
    EXPECT_EQ(s.messages.size(), 1u);  // told once, not per write
}

TEST(StoreOpen, ASecondGameOnTheSameStoreIsTurnedAwayAndTheFirstGoesOn) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    WatchedStore first;
    ASSERT_EQ(first.store.Open(path).result, Result::Opened);
    first.store.WriteInt("Money", 100);

    WatchedStore second;
    // Both stores live in one process here, where a lock held per process could not tell them
    // apart; the fork below covers separate processes.
    auto status = second.store.Open(path);
    EXPECT_EQ(status.result, Result::AlreadyRunning);
    EXPECT_NE(status.message.find("already running"), std::string::npos) << status.message;
    EXPECT_EQ(second.messages.size(), 1u);
    // The store that was turned away must not show the first one's values either.
    EXPECT_FALSE(second.store.Contains("Money"));

    // The same from another process, as a second copy of the game would be.
    pid_t child = fork();
    if (child == 0) {
        KeyValueStore other;
        other.SetReporter([](const std::string&) {});
        // The child answers through its exit status: 0 only when it was turned away as already
        // running.
        _exit(other.Open(path).result == Result::AlreadyRunning ? 0 : 1);
    }
    int status2 = 0;
    waitpid(child, &status2, 0);
    EXPECT_TRUE(WIFEXITED(status2) && WEXITSTATUS(status2) == 0);

    // The child was forked with copies of the first store's descriptors and closed them on exit.
    // Writing again shows that neither this nor the refused opens disturbed the first store.
    EXPECT_TRUE(first.store.WriteInt("Money", 200));
    first.store.Close();
    EXPECT_TRUE(first.messages.empty());
    EXPECT_TRUE(AsideFiles(dir.path, "progress.db").empty());

    WatchedStore third;
    // After the first store closed, the same path opens normally even though the refused second
    // store object still exists.
    EXPECT_EQ(third.store.Open(path).result, Result::Opened);
    EXPECT_EQ(third.store.ReadInt("Money"), 200);
}

}  // namespace
