#pragma once
// Which write-ahead log belongs to which store file. SQLite replays whatever log sits beside a
// database, even the log of another copy of the store (a backup put back while the log of a
// later run still lay beside it), and the replay replaces the progress without a word. So the
// store keeps a ledger in its lock file: the store file as the last checkpoint left it (size
// and a hash of its bytes) and the salts of the log begun after it. A log is replayed only into
// the file it was written for, and only when it is that file's log.
#include <cstdint>
#include <string>

namespace engine {

// The two salts in a log's header: SQLite draws new ones whenever it begins the log afresh.
struct LogSalts {
    uint32_t salt1 = 0, salt2 = 0;
    bool operator==(const LogSalts&) const = default;
};
// False when the log is missing, or too short to hold a header (nothing to replay).
bool ReadLogSalts(const std::string& walPath, LogSalts& out);

struct StoreFileStamp {
    uint64_t size = 0, hash = 0;
    bool operator==(const StoreFileStamp&) const = default;
};
bool StampStoreFile(const std::string& path, StoreFileStamp& out);

struct LogLedger {
    StoreFileStamp store;
    LogSalts log;
    bool hasLog = false;         // `log` holds the salts of the log written after `store`, which
                                 // holds a transaction (SQLite begins an empty one afresh)
    bool checkpointing = false;  // a checkpoint was under way: the file may hold part of the log

    std::string Text() const;
    static bool Parse(const std::string& text, LogLedger& out);
};

enum class LogOwner {
    Own,      // the log that the ledger's run wrote after the file it describes
    Foreign,  // the store file or the log is not the one the ledger describes
    Unknown,  // no ledger (a store from before ledgers, or its lock file removed)
};
LogOwner WhoseLog(const std::string& store, const std::string& ledgerText);

}  // namespace engine
