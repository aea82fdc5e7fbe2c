/*
 * Appends lines to memory and prints them, escaping only the printed copy. Contains compares whole
 * raw lines, so an error is found only with its "error: " prefix.
 */
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/terminal_text.h"

namespace engine {

void Log::Write(std::string line) {
    if (echo_) std::fprintf(stdout, "[log] %s\n", ForTerminal(line).c_str());
    lines_.push_back(std::move(line));
}

void Log::Error(std::string line) {
    std::fprintf(stderr, "error: %s\n", ForTerminal(line).c_str());
    lines_.push_back("error: " + std::move(line));
}

bool Log::Contains(std::string_view line) const {
    for (auto& l : lines_)
        if (l == line) return true;
    return false;
}

}  // namespace engine
