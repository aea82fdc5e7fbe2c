#include "engine/store/store_log_ledger.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cinttypes>
#include <cstdio>

#include "engine/store/store_files.h"

namespace engine {

namespace {

constexpr const char* kFormat = "store-log-ledger 1 %" SCNu64 " %" SCNx64 " %" SCNx32 " %" SCNx32 " %d %d";

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

bool ReadLogSalts(const std::string& walPath, LogSalts& out) {
    int fd = open(walPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    std::array<unsigned char, 32> h{};
    ssize_t got = pread(fd, h.data(), h.size(), 0);
    close(fd);
    if (got != static_cast<ssize_t>(h.size())) return false;
    out.salt1 = BigEndian(&h[16]);
    out.salt2 = BigEndian(&h[20]);
    return true;
}

bool StampStoreFile(const std::string& path, StoreFileStamp& out) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    // FNV-1a: not a defence against a forger, only a mark that tells two copies apart.
    uint64_t hash = 1469598103934665603ull, size = 0;
    std::array<unsigned char, 65536> buffer;
    ssize_t n;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
        for (ssize_t i = 0; i < n; ++i) hash = (hash ^ buffer[size_t(i)]) * 1099511628211ull;
        size += uint64_t(n);
    }
    close(fd);
    if (n < 0) return false;
    out = {size, hash};
    return true;
}

std::string LogLedger::Text() const {
    char text[128];
    std::snprintf(text, sizeof text, "store-log-ledger 1 %" PRIu64 " %016" PRIx64 " %08" PRIx32 " %08" PRIx32 " %d %d\n",
                  store.size, store.hash, log.salt1, log.salt2, hasLog ? 1 : 0, checkpointing ? 1 : 0);
    return text;
}

bool LogLedger::Parse(const std::string& text, LogLedger& out) {
    LogLedger l;
    int hasLog = 0, checkpointing = 0;
    if (std::sscanf(text.c_str(), kFormat, &l.store.size, &l.store.hash, &l.log.salt1, &l.log.salt2, &hasLog,
                    &checkpointing) != 6)
        return false;
    l.hasLog = hasLog == 1;
    l.checkpointing = checkpointing == 1;
    out = l;
    return true;
}

LogOwner WhoseLog(const std::string& store, const std::string& ledgerText) {
    LogLedger ledger;
    if (!LogLedger::Parse(ledgerText, ledger)) return LogOwner::Unknown;
    LogSalts salts;
    StoreFileStamp stamp;
    if (!ReadLogSalts(WalPath(store), salts) || !StampStoreFile(store, stamp)) return LogOwner::Foreign;
    // A checkpoint cut short has copied part of the log into the file: replaying finishes it.
    if (!(stamp == ledger.store) && !ledger.checkpointing) return LogOwner::Foreign;
    // A log begun after the ledger was written: its salts were drawn at random (the first log
    // of a store, or one that the run found holding no transaction) or follow the last ones
    // (SQLite adds one to the first salt when it begins the log afresh after a checkpoint).
    // Either way the kill came before the ledger caught up.
    if (!ledger.hasLog || salts.salt1 == ledger.log.salt1 + 1) return LogOwner::Own;
    return salts == ledger.log ? LogOwner::Own : LogOwner::Foreign;
}

}  // namespace engine
