#include "engine/store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

StoreLock::Result StoreLock::Acquire(const std::string& store, std::string& why) {
    if (held()) return Result::Held;
    std::string path = store + ".lock";
    // Never through a link, never waiting on a pipe: the lock is a plain file of our own.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    int makeError = errno;
    // In a read-only folder an existing lock file still locks.
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        why = "cannot make " + path + ": " + std::strerror(makeError);
        return Result::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        why = path + " is not a regular file";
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

std::string StoreLock::ReadNote() const {
    if (fd_ < 0) return {};
    char text[256];
    ssize_t n = pread(fd_, text, sizeof text - 1, 0);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

bool StoreLock::WriteNote(const std::string& note) {
    if (fd_ < 0) return false;
    ssize_t n = pwrite(fd_, note.data(), note.size(), 0);
    return n == static_cast<ssize_t>(note.size()) && ftruncate(fd_, static_cast<off_t>(note.size())) == 0;
}

}  // namespace engine
