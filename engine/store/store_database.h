#pragma once
// The SQLite file behind the key-value store: one WITHOUT ROWID table of (key, kind, value),
// in WAL mode with synchronous=NORMAL, so that a committed write survives a killed process
// at the cost of one WAL append and no fsync. Automatic checkpoints are off: the owner calls
// Checkpoint at moments when a pause does not show (scene loads).
//
// Floats are kept as their 32-bit pattern in an integer column, so every float (denormals,
// -0.0, NaN payloads) comes back bit for bit; texts are blobs, so any bytes survive.
#include <functional>
#include <string>
#include <string_view>

#include "engine/store/store_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// What opening or using the file ran into, in the terms the store decides on.
enum class StoreFault {
    None,
    Damaged,      // not a database, or one that fails its checks
    Foreign,      // a sound database that some other program made
    Unavailable,  // the file could not be opened or written: permissions, disk full, I/O
};

class StoreDatabase {
public:
    StoreDatabase() = default;
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Makes an empty store at `path`, which must not exist: built beside it and renamed into
    // place, so that a crash never leaves a half-made store under the real name.
    static bool Create(const std::string& path, std::string& why);

    // Opens an existing file and checks it (schema, quick_check). Read-only connections only load.
    StoreFault Open(const std::string& path, bool readOnly, std::string& why);
    // With `foldLog`, SQLite folds the log into the file and removes it as it closes (the
    // owner first notes that a checkpoint is under way); otherwise a log holding a
    // transaction and the file stay as they are.
    void Close(bool foldLog = false);
    bool isOpen() const { return db_ != nullptr; }

    bool Load(const std::function<void(std::string key, StoreValue value)>& take, std::string& why);
    // Writes one value; in autocommit mode this is a whole transaction.
    StoreFault Put(std::string_view key, const StoreValue& value, std::string& why);
    StoreFault Begin(std::string& why);
    StoreFault Commit(std::string& why);
    void Rollback();
    bool Checkpoint(std::string& why);
    // "ok", or what PRAGMA integrity_check found.
    std::string IntegrityCheck();

private:
    StoreFault Check(std::string& why);
    StoreFault Configure(std::string& why);
    StoreFault Fail(int rc, std::string& why) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_[3] = {nullptr, nullptr, nullptr};
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
};

}  // namespace engine
