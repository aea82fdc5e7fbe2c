#include "engine/store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

StoreLock::Result StoreLock::Acquire(const std::string& store, std::string& why) {
    if (held()) return Result::Held;
    std::string path = store + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    int makeError = errno;
    // In a read-only folder an existing lock file still locks.
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot make " + path + ": " + std::strerror(makeError);
        return Result::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return Result::Busy;
        why = "cannot lock " + path + ": " + std::strerror(error);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Held;
}

void StoreLock::Release() {
    if (fd_ < 0) return;
    close(fd_);  // closing the only descriptor drops the flock
    fd_ = -1;
}

}  // namespace engine
