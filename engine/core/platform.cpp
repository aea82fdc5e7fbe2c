/*
 * Wraps the operating system calls the engine needs: opening web addresses, reading whole text
 * files, and finding or creating folders. Failure is reported through the return value, and
 * ReadTextFile also gives the reason and leaves `out` untouched unless it succeeds. The functions
 * share no state, and OpenUrlWithDesktop starts nothing until IsWebAddress has accepted the
 * address.
 */
#include "engine/core/platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace engine {

bool IsWebAddress(const std::string& url) {
    auto starts = [&](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        // Equal length is refused too: something must follow the prefix, which also keeps
        // url[hostStart] below in range.
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    size_t hostStart;
    if (starts("https://")) hostStart = 8;
    else if (starts("http://")) hostStart = 7;
    else return false;
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) return false;
    char first = url[hostStart];
    return first != '/' && first != '?' && first != '#';
}

bool OpenUrlWithDesktop(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    pid_t pid;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener may take seconds (a browser starting up); the game never waits for it. A
    // thread of its own collects it when it ends, so that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string& error) {
    // Non-blocking, so that opening a pipe with no writer does not wait for one.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    if (!ok) {
        // The text is built before close() below, which could change errno.
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
    } else if (!S_ISREG(info.st_mode)) {
        error = path + ": is not a regular file";
        ok = false;
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxTextFileBytes) {
        error = path + ": is larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MiB";
        ok = false;
    }
    std::string text;
    // The reported size is only a starting guess; the loop below reads until the end of the file,
    // whatever its length.
    if (ok) text.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // Reads what the size promised and one byte more, to see a file that grew meanwhile.
    while (ok) {
        if (got == text.size()) {
            if (got > kMaxTextFileBytes) {
                error = path + ": is larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MiB";
                ok = false;
                break;
            }
            // Grows by half plus one: 100 bytes become 151, and an empty buffer becomes 1 so that
            // read() can report the end. The cap is one byte above the limit, which tells a file
            // of exactly the limit from a larger one.
            text.resize(std::min(text.size() + 1 + text.size() / 2, kMaxTextFileBytes + 1));
        }
        ssize_t n = read(fd, text.data() + got, text.size() - got);
        // A signal interrupted the call before any data arrived, so nothing is lost by trying
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": cannot be read (" + std::strerror(errno) + ")";
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            got += static_cast<size_t>(n);
        }
    }
    close(fd);
    if (!ok) return false;
    // Drops the unused tail left by the last growth step.
    text.resize(got);
    out = std::move(text);
    return true;
}

std::string MakeTemporaryFolder(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so on success `pattern` holds the real folder name.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string UserDataDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/drift";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/drift";
    return ".";
}

}  // namespace engine
