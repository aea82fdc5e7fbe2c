#pragma once
// File work around the store that SQLite does not do: the companion files' names, moving a
// bad store aside without ever overwriting anything, and the sanity of a write-ahead log.
#include <string>

namespace engine {

std::string WalPath(const std::string& store);
std::string ShmPath(const std::string& store);

// The store's real path: links resolved, of the file when it exists, else of its folder, so
// that the lock, the logs and anything moved aside sit beside the real file. False with
// `why` set for a link that leads nowhere.
bool ResolveStorePath(const std::string& given, std::string& real, std::string& why);
// The first of the store's own names (the store, its logs, its lock and its draft) that holds
// something other than a regular file (a folder, a device, a pipe, a link), or "" when each is
// a regular file or missing. The store never opens, moves or removes such a thing.
std::string FirstNotOurOwn(const std::string& store);
bool IsRegularOrMissing(const std::string& path);

// Renames without replacing an existing file. False with errno set (EEXIST when taken).
bool RenameNoReplace(const std::string& from, const std::string& to);
// Makes renames and creations in `directory` survive a power cut.
void SyncDirectory(const std::string& directory);

enum class AsideParts {
    Whole,    // the store with its -wal and -shm
    LogOnly,  // only the -wal and -shm
};

// "<store>.<reason>-YYYYMMDD-HHMMSS", with "-2", "-3"... added while that name, or that name
// with "-wal" or "-shm", is taken.
std::string AsideName(const std::string& store, const std::string& reason);
// Moves the parts of `store` to `aside` (its -wal and -shm to `aside` plus "-wal" and "-shm",
// so that the set still opens as one database), never replacing a file. The logs move first:
// a store must never meet a log that is not its own. False with `why` set.
bool MoveAside(const std::string& store, const std::string& aside, AsideParts parts, std::string& why);

// Copies `from` to `to`, which must not exist, and makes the copy survive a power cut.
bool CopyNoReplace(const std::string& from, const std::string& to, std::string& why);

// False when a non-empty write-ahead log does not start with a valid SQLite WAL header.
// An empty or missing log is sound.
bool WalHeaderSound(const std::string& walPath);
// True when the log holds a committed transaction, which SQLite would replay. A log without
// one (a kill during the first commit leaves its header alone, or part of its frames) is
// begun afresh at the next commit, with new random salts when it was never restarted.
bool LogHoldsTransaction(const std::string& walPath);

}  // namespace engine
