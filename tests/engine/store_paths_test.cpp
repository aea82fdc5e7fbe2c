// The store's path and its neighbours: things that are not our own regular files are never
// opened, moved or replaced; a link and its target are one store; a log is replayed only into
// the file it was written for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/store/key_value_store.h"
#include "engine/store/store_files.h"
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

struct OddPath {
    const char* name;
    std::function<void(const TempDir&)> plant;  // puts the odd thing in place
    const char* odd;                            // the name the message must give
};

class StoreOddPath : public ::testing::TestWithParam<OddPath> {};

TEST_P(StoreOddPath, IsLeftAloneAndTheGameRunsFromMemory) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    GetParam().plant(dir);
    auto before = fs::symlink_status(dir.File(GetParam().odd)).type();
    std::string target = ReadBytes(dir.File("elsewhere"));

    WatchedStore s;
    auto status = s.store.Open(path);  // a pipe opened for reading would hang here
    EXPECT_EQ(status.result, Result::NotSaving);
    EXPECT_NE(status.message.find(dir.File(GetParam().odd)), std::string::npos) << status.message;
    EXPECT_NE(status.message.find("saves nothing"), std::string::npos) << status.message;
    EXPECT_FALSE(s.store.WriteInt("Money", 10));
    EXPECT_EQ(s.store.ReadInt("Money"), 10);
    s.store.Close();

    EXPECT_EQ(fs::symlink_status(dir.File(GetParam().odd)).type(), before);
    EXPECT_EQ(ReadBytes(dir.File("elsewhere")), target);
    for (auto& e : fs::directory_iterator(dir.path)) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "elsewhere" || name == "progress.db" || name == GetParam().odd) << name << " appeared";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StoreOddPath,
    ::testing::Values(
        OddPath{"StoreIsAPipe", [](const TempDir& d) { mkfifo(d.File("progress.db").c_str(), 0600); }, "progress.db"},
        OddPath{"StoreIsAFolder", [](const TempDir& d) { fs::create_directory(d.File("progress.db")); }, "progress.db"},
        OddPath{"LogIsAPipe",
                [](const TempDir& d) {
                    WriteBytes(d.File("progress.db"), "");
                    mkfifo(d.File("progress.db-wal").c_str(), 0600);
                },
                "progress.db-wal"},
        OddPath{"LockIsALink",
                [](const TempDir& d) {
                    WriteBytes(d.File("elsewhere"), "someone's file");
                    fs::create_symlink(d.File("elsewhere"), d.File("progress.db.lock"));
                },
                "progress.db.lock"},
        OddPath{"LinkLeadsNowhere",
                [](const TempDir& d) { fs::create_symlink(d.File("gone/nothing"), d.File("progress.db")); },
                "progress.db"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StorePaths, ALinkAndItsTargetAreOneStoreWithOneLock) {
    TempDir dir;
    fs::create_directory(dir.File("real"));
    fs::create_directory_symlink(dir.File("real"), dir.File("linked"));
    WatchedStore first;
    ASSERT_EQ(first.store.Open(dir.File("linked/progress.db")).result, Result::Opened);
    EXPECT_EQ(first.store.path(), fs::canonical(dir.File("real")).string() + "/progress.db");
    first.store.WriteInt("Money", 100);
    fs::create_symlink(dir.File("real/progress.db"), dir.File("alias.db"));

    for (const char* other : {"real/progress.db", "alias.db"}) {
        WatchedStore second;
        EXPECT_EQ(second.store.Open(dir.File(other)).result, Result::AlreadyRunning) << other;
    }
    EXPECT_TRUE(fs::exists(dir.File("real/progress.db.lock")));
    EXPECT_FALSE(fs::exists(dir.File("alias.db.lock")));
}

// A store left as a killed game leaves it: its log holds the last writes.
void KilledAfter(const std::string& path, const std::function<void(KeyValueStore&)>& play) {
    pid_t child = fork();
    if (child == 0) {
        static KeyValueStore crashing;  // never closed
        crashing.SetReporter([](const std::string&) {});
        crashing.Open(path);
        play(crashing);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

std::vector<std::string> Named(const TempDir& dir, const std::string& part) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(StoreLog, TheGamesOwnLogIsReplayedAfterACrashEvenAcrossCheckpoints) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    KilledAfter(path, [](KeyValueStore& s) {
        s.WriteInt("Money", 100);
        s.Checkpoint();  // the next write begins the log afresh
        s.WriteInt("Money", 200);
        s.WriteText("Place", "DockYard");
        s.Checkpoint();
        s.WriteInt("Money", 300);
    });
    ASSERT_FALSE(ReadBytes(path + "-wal").empty());
    WatchedStore s;
    EXPECT_EQ(s.store.Open(path).result, Result::Opened);
    EXPECT_TRUE(s.messages.empty()) << s.messages[0];
    EXPECT_EQ(s.store.ReadInt("Money"), 300);
    EXPECT_EQ(s.store.ReadText("Place"), "DockYard");
}

// A kill amid the first commit of a log that was never restarted (in the fsync after its
// header, or amid its first frames) leaves a log that holds no transaction. SQLite begins it
// afresh at the next run's first commit, under new random salts, and that run may be killed
// before its ledger catches up: the log is still the store's own.
struct CutFirstCommit {
    const char* name;
    size_t frames;  // whole frames of the first transaction left after the log's header
};

class StoreLogCut : public ::testing::TestWithParam<CutFirstCommit> {};

TEST_P(StoreLogCut, TheNextRunsLogIsStillTheStoresOwn) {
    TempDir dir;
    std::string path = dir.File("progress.db"), log = path + "-wal", lock = path + ".lock";
    KilledAfter(path, [](KeyValueStore&) {});
    std::string ledgerWithoutLog = ReadBytes(lock);
    // A value larger than a page: its transaction spans several frames.
    KilledAfter(path, [](KeyValueStore& s) { s.WriteText("Plate", std::string(20000, 'p')); });
    std::string bytes = ReadBytes(log);
    ASSERT_GE(bytes.size(), 32u);
    size_t pageSize = size_t(uint8_t(bytes[8])) << 24 | size_t(uint8_t(bytes[9])) << 16 |
                      size_t(uint8_t(bytes[10])) << 8 | size_t(uint8_t(bytes[11]));
    size_t kept = 32 + GetParam().frames * (24 + pageSize);
    ASSERT_GT(bytes.size(), kept + 24 + pageSize);
    WriteBytes(log, bytes.substr(0, kept));
    WriteBytes(lock, ledgerWithoutLog);  // the kill came before the commit could note the log
    ASSERT_FALSE(engine::LogHoldsTransaction(log));
    engine::LogSalts cut, begun;
    ASSERT_TRUE(engine::ReadLogSalts(log, cut));

    KilledAfter(path, [](KeyValueStore&) {});
    std::string ledgerAtOpen = ReadBytes(lock);
    KilledAfter(path, [](KeyValueStore& s) { s.WriteInt("Money", 200); });
    ASSERT_TRUE(engine::ReadLogSalts(log, begun));
    ASSERT_FALSE(begun == cut) << "SQLite kept the salts: not the window under test";
    WriteBytes(lock, ledgerAtOpen);  // killed after SQLite began the log, before the ledger noted it

    WatchedStore s;
    EXPECT_EQ(s.store.Open(path).result, Result::Opened);
    EXPECT_TRUE(s.messages.empty()) << s.messages[0];
    EXPECT_EQ(s.store.ReadInt("Money"), 200);
    EXPECT_FALSE(s.store.Contains("Plate"));
    EXPECT_EQ(s.store.IntegrityCheck(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Log, StoreLogCut,
                         ::testing::Values(CutFirstCommit{"OnlyItsHeader", 0}, CutFirstCommit{"PartOfItsFrames", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player puts back a backup of the store while the log of a later, crashed run still
// lies beside it.
struct Restored {
    TempDir dir;
    std::string path = dir.File("progress.db");
    std::string backup;
    std::string log;
    Restored() {
        {
            KeyValueStore store;
            store.Open(path);
            for (int i = 0; i < 150; ++i) store.WriteInt("Key" + std::to_string(i), i);
            store.WriteInt("Money", 1111);
        }
        backup = ReadBytes(path);
        KilledAfter(path, [](KeyValueStore& s) {
            s.WriteInt("Money", 777);
            s.Checkpoint();
            s.WriteInt("Money", 778);
        });
        log = ReadBytes(path + "-wal");
        WriteBytes(path, backup);
    }
};

TEST(StoreLog, ALogLeftBesideARestoredStoreIsKeptAsideNotReplayed) {
    Restored r;
    WatchedStore s;
    auto status = s.store.Open(r.path);
    EXPECT_EQ(status.result, Result::Replaced);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(status.message.find("another copy"), std::string::npos) << status.message;
    EXPECT_EQ(s.store.ReadInt("Money"), 1111);
    EXPECT_EQ(s.store.ReadInt("Key149"), 149);
    auto aside = Named(r.dir, "foreign-log");
    ASSERT_EQ(aside.size(), 2u);  // the log and its index
    EXPECT_EQ(ReadBytes(r.dir.File(aside[1])), r.log) << aside[1];
    EXPECT_NE(status.message.find(aside[1]), std::string::npos) << status.message;
    EXPECT_EQ(s.store.IntegrityCheck(), "ok");
}

TEST(StoreLog, ALogNothingTiesToTheStoreIsReplayedOnlyAfterTheStoreIsKept) {
    Restored r;
    fs::remove(r.path + ".lock");  // the ledger goes with it
    WatchedStore s;
    auto status = s.store.Open(r.path);
    auto kept = Named(r.dir, "before-log");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(r.dir.File(kept[0])), r.backup);
    ASSERT_FALSE(s.messages.empty());
    EXPECT_NE(s.messages[0].find(kept[0]), std::string::npos) << s.messages[0];
}

TEST(StoreLog, AKillWhileTheLogIsFoldedInLeavesItTheStoresOwn) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    KilledAfter(path, [](KeyValueStore& s) { s.WriteInt("Money", 100); });
    engine::LogLedger ledger;
    ASSERT_TRUE(engine::LogLedger::Parse(ReadBytes(path + ".lock"), ledger));
    EXPECT_EQ(engine::WhoseLog(path, ledger.Text()), engine::LogOwner::Own);
    // Part of the log copied into the file, as a checkpoint (or the one SQLite makes as it
    // closes) leaves it when the game dies amid it.
    std::string bytes = ReadBytes(path);
    bytes.back() ^= 1;
    WriteBytes(path, bytes);
    EXPECT_EQ(engine::WhoseLog(path, ledger.Text()), engine::LogOwner::Foreign);
    ledger.checkpointing = true;
    EXPECT_EQ(engine::WhoseLog(path, ledger.Text()), engine::LogOwner::Own);
    // A log with other salts is another run's, whatever the file.
    ledger.log.salt2 ^= 1;
    EXPECT_EQ(engine::WhoseLog(path, ledger.Text()), engine::LogOwner::Foreign);
    EXPECT_EQ(engine::WhoseLog(path, "not a ledger"), engine::LogOwner::Unknown);
}

}  // namespace
