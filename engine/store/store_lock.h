#pragma once
// Holds a store for one process: an exclusive flock on "<store>.lock" beside it (beside the
// real file: the caller resolves links first, so that a link and its target share one lock). Taken
// before the store is looked at, so a second game can neither read a store that the first
// is changing nor move it aside. The kernel drops the lock when the holder dies, however it
// dies. The lock file stays: removing it would let two processes lock two different files.
#include <string>

namespace engine {

class StoreLock {
public:
    enum class Result { Held, Busy, Failed };

    StoreLock() = default;
    ~StoreLock() { Release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Never waits. Failed (with `why`) when the lock file cannot be made, e.g. a read-only folder.
    Result Acquire(const std::string& store, std::string& why);
    void Release();
    bool held() const { return fd_ >= 0; }

    // The lock file also carries a short note for the store (its log ledger). A note that
    // cannot be read reads as empty.
    std::string ReadNote() const;
    bool WriteNote(const std::string& note);

private:
    int fd_ = -1;
};

}  // namespace engine
