// The store when the disk refuses writes: full, over the file-size limit, read-only. Each
// case runs in a child process, so that limits and mounts never reach the test program; the
// mounts live in the child's own mount namespace and vanish with it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/store/key_value_store.h"
#include "tests/support/store_support.h"
#include "tests/support/test_scene.h"

namespace {

using engine::KeyValueStore;
using Result = KeyValueStore::OpenResult;
using testing_support::TempDir;
using testing_support::WatchedStore;
namespace fs = std::filesystem;

// The exit status by which a child reports a skip. It must differ from 0 and 1, which stand for
// passed and failed.
constexpr int kSkipped = 77;

// Runs `body` in a child process: its expectations print as usual, and the test fails when
// any of them failed there, or is skipped when the child skipped.
void InChild(const std::function<void()>& body) {
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A failed ASSERT inside the body returns only from the body, so control still reaches the
        // exit below and the failure is reported.
        body();
        std::fflush(nullptr);
        // _exit ends the child without running destructors or exit handlers, so it neither cleans
        // up objects copied from the parent nor goes on with the remaining tests. It does not
        // flush stdio either, hence the flush before it. A failure takes precedence over a skip.
        _exit(::testing::Test::HasFailure() ? 1 : ::testing::Test::IsSkipped() ? kSkipped : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so this has to be checked before
    // WEXITSTATUS is used.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kSkipped) GTEST_SKIP() << "skipped in the child";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "expectations failed in the child (see above)";
}

// The file must already exist, as there is no O_CREAT. The text goes out in one write because the
// kernel takes an id map under /proc whole, in a single write; a short write counts as failure.
bool WriteSmallFile(const char* path, const std::string& text) {
    int fd = open(path, O_WRONLY);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// Gives this process mounts of its own: as root directly, otherwise inside a user namespace.
bool PrivateMounts(std::string& why) {
    // The ids are read before unshare, because inside a new user namespace they show as the
    // overflow id until a map is written.
    uid_t uid = geteuid();
    gid_t gid = getegid();
    // A new mount namespace alone needs privilege. Without it, creating a user namespace in the
    // same call grants the needed capability inside that namespace.
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            why = std::string("no private mount namespace here: ") + std::strerror(errno);
            return false;
        }
        // Linux lets an unprivileged process write gid_map only after setgroups has been denied,
        // so this comes first. Its result needs no check of its own, since the gid_map write below
        // reports failure.
        WriteSmallFile("/proc/self/setgroups", "deny");
        // For user 1000 the line is "0 1000 1": id 0 inside stands for id 1000 outside, for a
        // range of one id.
        if (!WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            why = "cannot map the user into its namespace";
            return false;
        }
    }
    // The new namespace starts with a copy of the parent's mounts, and shared ones would still
    // pass later mounts back. Marking the whole tree private stops that, so it must precede every
    // mount the tests make.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// InChild, in mounts of the child's own; skipped where the system offers none.
void InPrivateMounts(const std::function<void()>& body) {
    InChild([&] {
        std::string why;
        // The skip returns from this lambda before the body runs, and InChild turns it into the
        // kSkipped status.
        if (!PrivateMounts(why)) GTEST_SKIP() << why;
        body();
    });
}

// The folder is first bind-mounted onto itself, so that it becomes a mount whose flags can change
// separately. Making it writable again only remounts that bind, so a call with true must come
// before one with false.
bool SetReadOnly(const std::string& folder, bool readOnly) {
    if (readOnly && mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    // With MS_BIND, the remount changes the flags of this one mount and leaves the filesystem
    // beneath it as it is.
    unsigned long flags = MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0);
    return mount(nullptr, folder.c_str(), nullptr, flags, nullptr) == 0;
}

// Opens a second store on the path, so the first must be closed already or this one is turned
// away. Expecting Opened also rules out that the file had to be replaced.
void ExpectSavedAfterRestart(const std::string& path, int money, const std::string& place) {
    KeyValueStore again;
    again.SetReporter([](const std::string&) {});
    ASSERT_EQ(again.Open(path).result, Result::Opened);
    EXPECT_EQ(again.ReadInt("Money"), money);
    EXPECT_EQ(again.ReadText("Place"), place);
    EXPECT_EQ(again.IntegrityCheck(), "ok");
}

TEST(StoreDiskFaults, OverTheFileSizeLimitValuesWaitInMemoryUntilTheyFit) {
    TempDir dir;
    std::string path = dir.File("progress.db");
    InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of killing us
        WatchedStore watched;
        KeyValueStore& store = watched.store;
        auto& messages = watched.messages;
        ASSERT_EQ(store.Open(path).result, Result::Opened);
        ASSERT_TRUE(store.WriteInt("Money", 1));
        rlimit unlimited{};
        // Only the soft limit is lowered later, so the process may raise it again without
        // privilege.
        getrlimit(RLIMIT_FSIZE, &unlimited);
        rlimit tight = unlimited;
        tight.rlim_cur = 1024;  // below every offset SQLite writes at, whether the log restarts or grows

        // Recovery by a later write, and then by a checkpoint (a scene load). Every value is
        // new: SQLite rightly skips writing a value the file already holds.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "retried by a write" : "retried by a checkpoint");
            // Round 0 tries 10 and 11 and recovers by writing 12. Round 1 tries 20 and 21 and
            // recovers by a checkpoint, which leaves the 21 and "Garage 1" expected after the
            // restart.
            int money = 10 * (round + 1);
            std::string place = "Garage " + std::to_string(round);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
            EXPECT_FALSE(store.WriteInt("Money", money));
            EXPECT_FALSE(store.WriteText("Place", place));
            EXPECT_FALSE(store.WriteInt("Money", money + 1));
            EXPECT_FALSE(store.Checkpoint());
            EXPECT_EQ(store.ReadInt("Money"), money + 1);
            EXPECT_EQ(store.ReadText("Place"), place);
            // Three writes failed but they touch two keys: a later value for Money takes the place
            // of the one waiting.
            EXPECT_EQ(store.pendingCount(), 2u);
            // Each round adds one message for the outage and one for the recovery, so the count
            // runs 1, 2, 3, 4.
            EXPECT_EQ(messages.size(), 1u + 2 * round) << "one message per outage, not per write";

            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
            if (round == 0)
                EXPECT_TRUE(store.WriteInt("Money", money + 2));
            else
                EXPECT_TRUE(store.Checkpoint());
            EXPECT_EQ(store.pendingCount(), 0u);
            EXPECT_EQ(messages.size(), 2u + 2 * round) << "saving again is told too";
        }
        store.Close();
        ExpectSavedAfterRestart(path, 21, "Garage 1");
    });
}

TEST(StoreDiskFaults, OnAFullDiskValuesWaitInMemoryUntilThereIsRoom) {
    TempDir dir;
    std::string folder = dir.File("tiny");
    fs::create_directory(folder);
    std::string path = folder + "/progress.db";
    InPrivateMounts([&] {
        // A small filesystem in memory covers the folder, so filling it up cannot use up the real
        // disk.
        ASSERT_EQ(mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k"), 0) << std::strerror(errno);
        WatchedStore watched;
        KeyValueStore& store = watched.store;
        auto& messages = watched.messages;
        ASSERT_EQ(store.Open(path).result, Result::Opened);
        // This write goes through before the filler takes the space, so the store is known to work
        // until the disk is full.
        ASSERT_TRUE(store.WriteInt("Money", 1));

        std::string filler = folder + "/filler";
        int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
        std::string block(4096, 'f');
        // Blocks are appended until write fails for lack of room.
        while (write(fd, block.data(), block.size()) > 0) {
        }
        // The filler has to be closed before it is removed below, because a deleted file keeps its
        // space while a descriptor is open.
        close(fd);

        EXPECT_FALSE(store.WriteInt("Money", 2));
        EXPECT_FALSE(store.WriteText("Place", "Garage"));
        EXPECT_EQ(store.ReadInt("Money"), 2);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("full"), std::string::npos) << messages[0];

        fs::remove(filler);
        // One successful write also carries the waiting Place along, which is why nothing is
        // pending and "Garage" is found after the restart.
        EXPECT_TRUE(store.WriteInt("Money", 3));
        EXPECT_EQ(store.pendingCount(), 0u);
        store.Close();
        // The check runs inside the child because the mounted filesystem is visible only there.
        ExpectSavedAfterRestart(path, 3, "Garage");
    });
}

TEST(StoreDiskFaults, InAReadOnlyFolderTheGameRunsFromMemoryAndSavesOnceItCan) {
    enum class Before { Quit, Crashed, NeverRan };
    for (Before before : {Before::Quit, Before::Crashed, Before::NeverRan}) {
        SCOPED_TRACE(before == Before::Quit ? "after a quit" : before == Before::Crashed ? "after a crash" : "first start");
        TempDir dir;
        std::string folder = dir.File("data");
        fs::create_directory(folder);
        std::string path = folder + "/progress.db";
        if (before != Before::NeverRan) {
            // A crash leaves the last writes in the log, beside its index.
            InChild([&] {
                // A static object is not destroyed when the body returns, and _exit skips it too.
                // In the crash case nothing closes the store, so its log stays behind.
                static KeyValueStore first;
                first.Open(path);
                first.WriteInt("Money", 100);
                first.WriteText("Place", "Main Menu");
                if (before == Before::Quit) first.Close();
            });
            // Confirms the setup before relying on it: a log with content is there exactly when
            // the store was not closed.
            ASSERT_EQ(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0, before == Before::Crashed);
        }
        bool saved = before != Before::NeverRan;
        InPrivateMounts([&] {
            ASSERT_TRUE(SetReadOnly(folder, true)) << std::strerror(errno);
            WatchedStore watched;
            KeyValueStore& store = watched.store;
            auto& messages = watched.messages;
            auto status = store.Open(path);
            EXPECT_EQ(status.result, Result::NotSaving);
            EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
            // After a crash the 100 may be only in the log, and it must be readable although the
            // folder refuses writes. A first start reads 0 for the missing key.
            EXPECT_EQ(store.ReadInt("Money"), saved ? 100 : 0) << status.message;

            EXPECT_FALSE(store.WriteInt("Money", 150));
            EXPECT_FALSE(store.Checkpoint());
            EXPECT_EQ(store.ReadInt("Money"), 150);
            // The single message comes from Open; the failed write and checkpoint add none.
            EXPECT_EQ(messages.size(), 1u);

            ASSERT_TRUE(SetReadOnly(folder, false)) << std::strerror(errno);
            // The checkpoint alone brings saving back: the waiting 150 is written and the second
            // message tells of it.
            EXPECT_TRUE(store.Checkpoint());
            EXPECT_EQ(store.pendingCount(), 0u);
            EXPECT_EQ(messages.size(), 2u);
            store.Close();
            ExpectSavedAfterRestart(path, 150, saved ? "Main Menu" : "");
        });
    }
}

TEST(StoreDiskFaults, ABadStoreThatCannotBeMovedAsideIsNeverWritten) {
    TempDir dir;
    std::string folder = dir.File("data");
    fs::create_directory(folder);
    std::string path = folder + "/progress.db";
    std::string garbage(6000, '\x42');
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the child starts.
    std::ofstream(path, std::ios::binary) << garbage;
    InPrivateMounts([&] {
        ASSERT_TRUE(SetReadOnly(folder, true)) << std::strerror(errno);
        WatchedStore watched;
        KeyValueStore& store = watched.store;
        auto& messages = watched.messages;
        EXPECT_EQ(store.Open(path).result, Result::NotSaving);
        // The folder accepts writes again, yet the store must keep refusing them. This is the
        // difference from the previous test, where the file was sound and saving resumed.
        ASSERT_TRUE(SetReadOnly(folder, false));
        EXPECT_FALSE(store.WriteInt("Money", 5000));
        EXPECT_FALSE(store.Checkpoint());
        store.Close();
        // Compared after Close, so a write made while closing would show up as well.
        EXPECT_EQ(testing_support::ReadBytes(path), garbage);
        EXPECT_EQ(messages.size(), 1u);
    });
}

}  // namespace
