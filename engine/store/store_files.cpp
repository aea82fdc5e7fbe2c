/*
 * Looks after the store's file and its companions on disk: it resolves the path, moves or copies
 * files without overwriting others, and judges whether a write-ahead log holds a finished
 * transaction. The functions keep no state between calls. Renames and copies refuse a taken name,
 * and SyncDirectory then makes the new names durable. Both log tests start from ReadLogHeader, so
 * they agree on which header is sound.
 */
#include "engine/store/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

// SQLite forms these names itself from the database's name, so a store renamed without its log
// would lose the commits still in it.
std::string WalPath(const std::string& store) { return store + "-wal"; }
std::string ShmPath(const std::string& store) { return store + "-shm"; }

bool ResolveStorePath(const std::string& given, std::string& real, std::string& why) {
    std::error_code ec;
    fs::path path(given);
    // symlink_status does not follow links, so a dangling link counts as present and fails in
    // canonical, instead of passing for a new store.
    if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) {
        fs::path resolved = fs::canonical(path, ec);
        if (ec) {
            why = given + " leads nowhere (" + ec.message() + ")";
            return false;
        }
        real = resolved.string();
        return true;
    }
    // For a new file only the folder can be resolved; a bare file name uses the current one. If
    // the folder is missing too, the path is passed on as given and the result is still true.
    fs::path folder = fs::canonical(path.has_parent_path() ? path.parent_path() : fs::path("."), ec);
    real = ec ? given : (folder / path.filename()).string();
    return true;
}

// A link is not followed and so is not regular, whatever it points to. A path that cannot be
// examined is refused as well.
bool IsRegularOrMissing(const std::string& path) {
    std::error_code ec;
    fs::file_type type = fs::symlink_status(path, ec).type();
    return type == fs::file_type::not_found || type == fs::file_type::regular;
}

std::string FirstNotOurOwn(const std::string& store) {
    for (const std::string& name : {store, WalPath(store), ShmPath(store), store + ".lock", store + ".new",
                                    store + ".new-journal", WalPath(store + ".new"), ShmPath(store + ".new")})
        if (!IsRegularOrMissing(name)) return name;
    return {};
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors mean the flag is not supported. Others, such as EEXIST, are the real
    // answer and stay in errno for the caller's message.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: a hard link fails on a taken name just the same.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    return unlink(from.c_str()) == 0;
}

// Best effort: a failure is not reported. An empty name, the parent of a bare file name, means the
// current folder.
void SyncDirectory(const std::string& directory) {
    int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

namespace {

// A dangling link counts as existing, and so does a path that cannot be examined, so neither is
// offered as a free name.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::string AsideName(const std::string& store, const std::string& reason) {
    std::string base = store + "." + reason + "-" + Stamp();
    // The stamp counts whole seconds, so a second name within the same second gets "-2", the next
    // "-3". The log names must be free too, as MoveAside moves those files along.
    for (int n = 1;; ++n) {
        std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (!Exists(name) && !Exists(WalPath(name)) && !Exists(ShmPath(name))) return name;
    }
}

bool MoveAside(const std::string& store, const std::string& aside, AsideParts parts, std::string& why) {
    auto move = [&](const std::string& from, const std::string& to) {
        // A missing file counts as moved, since a store need not have a log.
        if (!Exists(from) || RenameNoReplace(from, to)) return true;
        why = "cannot rename " + from + ": " + std::strerror(errno);
        return false;
    };
    // The log goes before the store, and the chain stops at the first failure, so the store never
    // leaves while its log stays behind under the old name.
    bool moved = move(WalPath(store), WalPath(aside)) && move(ShmPath(store), ShmPath(aside)) &&
                 (parts == AsideParts::LogOnly || move(store, aside));
    SyncDirectory(fs::path(store).parent_path().string());
    return moved;
}

bool CopyNoReplace(const std::string& from, const std::string& to, std::string& why) {
    // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps the open from hanging on a pipe without a
    // writer.
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) {
        why = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        why = "cannot make " + to + ": " + std::strerror(errno);
        close(in);
        return false;
    }
    std::array<char, 65536> buffer;
    ssize_t n = 0;
    bool ok = true;
    while (ok && (n = read(in, buffer.data(), buffer.size())) > 0)
        for (ssize_t done = 0; ok && done < n;) {
            // A write may take less than asked: if 40000 of 65536 bytes go out, the next call
            // starts at 40000 with 25536 left.
            ssize_t w = write(out, buffer.data() + done, size_t(n - done));
            ok = w > 0;
            done += ok ? w : 0;
        }
    // Only n == 0 is the end of the file; a negative n is a failed read. The copy counts as made
    // once fsync succeeds.
    ok = ok && n == 0 && fsync(out) == 0;
    if (!ok) why = "cannot copy " + from + " to " + to + ": " + std::strerror(errno);
    close(in);
    close(out);
    // O_EXCL made sure that this call created the file, so the removal cannot hit an older one.
    if (!ok) unlink(to.c_str());
    SyncDirectory(fs::path(to).parent_path().string());
    return ok;
}

namespace {

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t LittleEndian(const unsigned char* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

constexpr size_t kLogHeader = 32, kFrameHeader = 24;

// SQLite's running sums over 32-bit words, in the byte order the log's magic names, carried
// on from the header through every frame.
struct LogChecksum {
    uint32_t (*word)(const unsigned char*) = BigEndian;
    uint32_t s1 = 0, s2 = 0;
    void Add(const unsigned char* bytes, size_t n) {
        // Takes eight bytes a turn, so `n` must be a multiple of 8, as 24, 8 and the page sizes
        // are. From zero, the words 1, 2 give s1 = 1, s2 = 3; then 3, 4 give s1 = 7, s2 = 14.
        // Overflow wraps, as the format expects.
        for (size_t i = 0; i < n; i += 8) {
            s1 += word(&bytes[i]) + s2;
            s2 += word(&bytes[i + 4]) + s1;
        }
    }
    // The stored sums are big-endian whichever order the words were summed in.
    bool Matches(const unsigned char* stored) const { return s1 == BigEndian(stored) && s2 == BigEndian(stored + 4); }
};

// Checks the header and starts the checksum that the frames carry on; false for a header
// SQLite would not read.
bool ReadLogHeader(const std::array<unsigned char, kLogHeader>& h, LogChecksum& sum) {
    uint32_t magic = BigEndian(&h[0]);
    // Masking the low bit admits both magics; the bit then selects the byte order for the sums.
    if ((magic & ~1u) != 0x377f0682u || BigEndian(&h[4]) != 3007000u) return false;
    sum = {(magic & 1) ? BigEndian : LittleEndian};
    // The sum covers the 24 bytes before the two stored sums, which fill the rest of the 32-byte
    // header.
    sum.Add(h.data(), 24);
    return sum.Matches(&h[24]);
}

}  // namespace

bool WalHeaderSound(const std::string& walPath) {
    std::error_code ec;
    auto size = fs::file_size(walPath, ec);
    // A missing or empty log is no sign of damage; one shorter than a header fails the test below.
    if (ec || size == 0) return true;
    std::array<unsigned char, kLogHeader> h{};
    std::FILE* f = std::fopen(walPath.c_str(), "rb");
    if (!f) return true;  // unreadable is SQLite's to report, not a sign of damage
    size_t got = std::fread(h.data(), 1, h.size(), f);
    std::fclose(f);
    LogChecksum sum;
    return got == h.size() && ReadLogHeader(h, sum);
}

bool LogHoldsTransaction(const std::string& walPath) {
    int fd = open(walPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    std::array<unsigned char, kLogHeader> h{};
    LogChecksum sum;
    bool holds = false;
    if (pread(fd, h.data(), h.size(), 0) == static_cast<ssize_t>(h.size()) && ReadLogHeader(h, sum)) {
        uint32_t pageSize = BigEndian(&h[8]);
        // A power of two shares no bit with the number below it: 4096 & 4095 is 0, 5000 & 4999 is
        // not. This also bounds the buffer.
        if (pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0) {
            std::vector<unsigned char> frame(kFrameHeader + pageSize);
            // As SQLite reads the log when it opens it: frames count while they carry the
            // header's salts and a sound running checksum; the first that closes a transaction
            // settles it.
            for (off_t at = kLogHeader; !holds; at += static_cast<off_t>(frame.size())) {
                // With 4096-byte pages, frames start at 32, 4152 and 8272. A frame cut off by the
                // end of the file stops the scan.
                if (pread(fd, frame.data(), frame.size(), at) != static_cast<ssize_t>(frame.size())) break;
                // Frames left from before the log was restarted carry other salts.
                if (BigEndian(&frame[0]) == 0 || std::memcmp(&frame[8], &h[16], 8) != 0) break;
                // The salts and the stored sums in the frame header are left out of the checksum.
                sum.Add(frame.data(), 8);
                sum.Add(frame.data() + kFrameHeader, pageSize);
                if (!sum.Matches(&frame[16])) break;
                // This field is nonzero only in a frame that ends a transaction.
                holds = BigEndian(&frame[4]) != 0;
            }
        }
    }
    close(fd);
    return holds;
}

}  // namespace engine
