// store_kill: kills a writing game at random moments and checks that the store kept every
// write it had acknowledged, and never more than the one write (or batch) under way.
//
// Each round forks a writer. The writer opens the store, writes a fixed sequence of values
// (single writes, and batches of five as the first run makes) and, after each write the
// store acknowledged, sends its sequence number over a pipe. The parent kills it with
// SIGKILL after a random delay (often during the open) or after a random number of
// acknowledgements, then opens a copy of what the kill left and checks it. Now and then the
// writer checkpoints, as a scene load does, so kills land inside checkpoints as well.
//
//     store_kill [--rounds N] [--seed S]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/platform.h"
#include "engine/store/key_value_store.h"
#include "engine/store/store_files.h"

namespace {

using engine::KeyValueStore;
using engine::StoreKind;
using engine::StoreValue;

constexpr uint64_t kKeys = 23;
constexpr int kRestartEvery = 50;  // rounds between fresh stores, so that first starts are killed too

std::string KeyOf(uint64_t seq) { return "Car_" + std::to_string(seq % kKeys) + "Red"; }

// Every write's value differs from every other's, so a stale value can never pass for a new one.
StoreValue ValueOf(uint64_t seq) {
    switch (seq % 3) {
        case 0: return StoreValue::Int(static_cast<int32_t>(seq));
        case 1: return StoreValue::Float(std::bit_cast<float>(static_cast<uint32_t>(seq) | 0x40000000u));
        default: {
            std::string text = "plate " + std::to_string(seq) + " ";
            // Now and then a value larger than a page, so a commit spans several.
            text.append(seq % 50 == 2 ? 20000 : seq % 11, static_cast<char>('a' + seq % 26));
            return StoreValue::Text(text);
        }
    }
}

size_t GroupSize(uint64_t seq) { return seq % 40 == 0 ? 5 : 1; }

bool Same(const StoreValue* a, const StoreValue& b) {
    if (!a || a->kind != b.kind) return false;
    switch (b.kind) {
        case StoreKind::Int: return a->i == b.i;
        case StoreKind::Float: return std::bit_cast<uint32_t>(a->f) == std::bit_cast<uint32_t>(b.f);
        case StoreKind::Text: return a->text == b.text;
    }
    return false;
}

bool Write(KeyValueStore& store, uint64_t seq) {
    StoreValue v = ValueOf(seq);
    switch (v.kind) {
        case StoreKind::Int: return store.WriteInt(KeyOf(seq), v.i);
        case StoreKind::Float: return store.WriteFloat(KeyOf(seq), v.f);
        case StoreKind::Text: return store.WriteText(KeyOf(seq), v.text);
    }
    return false;
}

[[noreturn]] void Writer(const std::string& path, uint64_t seq, int out) {
    KeyValueStore store;
    if (store.Open(path).result != KeyValueStore::OpenResult::Opened) _exit(3);
    for (;;) {
        size_t n = GroupSize(seq);
        bool acknowledged = true;
        if (n > 1) store.BeginBatch();
        for (size_t i = 0; i < n; ++i) acknowledged = Write(store, seq + i) && acknowledged;
        if (n > 1) acknowledged = store.CommitBatch();
        if (!acknowledged) _exit(4);  // the disk is fine here: a refused write is a fault
        // One pipe write per group, which the kernel keeps whole: a kill never leaves half a
        // batch reported.
        uint64_t report[5];
        for (size_t i = 0; i < n; ++i) report[i] = seq++;
        if (write(out, report, n * sizeof report[0]) != static_cast<ssize_t>(n * sizeof report[0])) _exit(5);
        // As a scene load does; kills land inside checkpoints too.
        if (seq % 97 < n) store.Checkpoint();
    }
}

// What a failure needs to tell which window the kill hit: the ledger in the lock file and the
// log's header (its size, checkpoint sequence and salts).
std::string Describe(const std::string& store) {
    std::string ledger;
    if (std::FILE* f = std::fopen((store + ".lock").c_str(), "rb")) {
        char text[256];
        size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        ledger.assign(text, n);
        while (!ledger.empty() && ledger.back() == '\n') ledger.pop_back();
    }
    std::error_code ec;
    std::string out = "store " + std::to_string(std::filesystem::file_size(store, ec)) + " bytes; ledger \"" + ledger +
                      "\"; log ";
    std::FILE* f = std::fopen(engine::WalPath(store).c_str(), "rb");
    if (!f) return out + "missing";
    std::array<unsigned char, 32> h{};
    size_t got = std::fread(h.data(), 1, h.size(), f);
    std::fclose(f);
    auto word = [&](size_t at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | uint32_t(h[at + 3]);
    };
    char header[96];
    std::snprintf(header, sizeof header, "checkpoint %u salts %08x %08x", word(12), word(16), word(20));
    return out + std::to_string(std::filesystem::file_size(engine::WalPath(store), ec)) + " bytes" +
           (got == h.size() ? std::string(", ") + header : std::string());
}

struct Round {
    std::vector<uint64_t> acknowledged;
    bool diedOnItsOwn = false;
    int exitCode = 0;
};

Round Play(const std::string& path, uint64_t start, std::mt19937_64& random) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(2);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Writer(path, start, fds[1]);
    }
    close(fds[1]);
    Round round;
    auto readOne = [&] {
        uint64_t seq;
        ssize_t got = read(fds[0], &seq, sizeof seq);
        if (got == sizeof seq) round.acknowledged.push_back(seq);
        return got == sizeof seq;
    };
    if (random() % 2 == 0) {
        usleep(static_cast<useconds_t>(random() % 6000));  // often still opening
    } else {
        size_t wanted = random() % 400;
        while (round.acknowledged.size() < wanted && readOne()) {
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (readOne()) {
    }
    close(fds[0]);
    round.diedOnItsOwn = !WIFSIGNALED(status);
    round.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 400;
    uint64_t seed = std::random_device{}();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    std::mt19937_64 random(seed);
    const std::string folder = engine::MakeTemporaryFolder("store-kill");
    if (folder.empty()) return 2;
    const std::string path = folder + "/store/progress.db";
    // The copies are thrown away; on a memory file system their fsyncs cost nothing.
    const std::string checkFolder =
        (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm") : folder) + "/" +
        std::filesystem::path(folder).filename().string() + "-check";
    const std::string check = checkFolder + "/progress.db";
    auto started = std::chrono::steady_clock::now();

    std::map<std::string, uint64_t> latest;  // key -> the last write known to be committed
    uint64_t next = 0;
    int failures = 0, killedOpening = 0;
    uint64_t acknowledgedTotal = 0;
    auto fail = [&](int round, const std::string& what) {
        std::fprintf(stderr, "store_kill: round %d (seed %llu): %s\n", round, static_cast<unsigned long long>(seed),
                     what.c_str());
        ++failures;
    };

    for (int r = 0; r < rounds && failures == 0; ++r) {
        if (r % kRestartEvery == 0) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder + "/store");
            latest.clear();
        }
        std::string before = Describe(path);
        Round round = Play(path, next, random);
        if (round.diedOnItsOwn) fail(r, "the writer stopped by itself with code " + std::to_string(round.exitCode));
        for (size_t i = 0; i < round.acknowledged.size(); ++i)
            if (round.acknowledged[i] != next + i) fail(r, "acknowledgements out of order");
        if (round.acknowledged.empty()) ++killedOpening;
        acknowledgedTotal += round.acknowledged.size();
        for (uint64_t seq : round.acknowledged) latest[KeyOf(seq)] = seq;
        next += round.acknowledged.size();

        // Checked on a copy of what the kill left, so that the next writer starts from the
        // killed one's files, log and all, as a restarted game does. The lock file carries
        // the ledger that ties the log to the store.
        std::filesystem::remove_all(checkFolder);
        std::filesystem::create_directory(checkFolder);
        for (const char* part : {"", "-wal", ".lock"})
            if (std::filesystem::exists(path + part)) std::filesystem::copy_file(path + part, check + part);

        // The group under way when the kill came may have landed, but only whole.
        const std::string left = Describe(check);
        std::vector<std::string> messages;
        KeyValueStore store;
        store.SetReporter([&](const std::string& line) { messages.push_back(line); });
        if (store.Open(check).result != KeyValueStore::OpenResult::Opened || !messages.empty())
            fail(r, "the store did not open cleanly: " + (messages.empty() ? std::string("?") : messages[0]));
        if (std::string check = store.IntegrityCheck(); check != "ok") fail(r, "integrity_check: " + check);
        size_t group = GroupSize(next);
        bool landed = Same(store.Find(KeyOf(next)), ValueOf(next));
        std::map<std::string, std::optional<uint64_t>> expected;
        for (uint64_t k = 0; k < kKeys; ++k) {
            std::string key = KeyOf(k);
            auto it = latest.find(key);
            expected[key] = it == latest.end() ? std::nullopt : std::optional<uint64_t>(it->second);
        }
        if (landed)
            for (size_t i = 0; i < group; ++i) expected[KeyOf(next + i)] = next + i;
        for (auto& [key, seq] : expected) {
            const StoreValue* found = store.Find(key);
            if (seq ? !Same(found, ValueOf(*seq)) : found != nullptr)
                fail(r, key + " holds the wrong value (expected write " + (seq ? std::to_string(*seq) : "none") + ")");
        }
        if (landed) {
            for (size_t i = 0; i < group; ++i) latest[KeyOf(next + i)] = next + i;
            next += group;
        }
        if (failures)
            std::fprintf(stderr,
                         "store_kill: the writer opened %s\nstore_kill: it was killed after %zu acknowledgements, "
                         "leaving %s\nstore_kill: kept %s (the copy as checked) and %s (the writer's files)\n",
                         before.c_str(), round.acknowledged.size(), left.c_str(), checkFolder.c_str(), folder.c_str());
    }

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("store_kill: %d rounds, %llu acknowledged writes, %d kills before the first acknowledgement, "
                "%s in %.1f s (seed %llu)\n",
                rounds, static_cast<unsigned long long>(acknowledgedTotal), killedOpening,
                failures ? "FAILED" : "every acknowledged write kept", seconds, static_cast<unsigned long long>(seed));
    if (failures) return 1;
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(checkFolder);
    return 0;
}
