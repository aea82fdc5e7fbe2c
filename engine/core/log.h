#pragma once
// The platform log: every line is kept for the run (scenarios check it) and printed as it
// happens when tracing is on, with control characters shown as escapes.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    void Write(std::string line);
    // Errors go to standard error as well, always: a player must see them.
    void Error(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view line) const;
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace engine
