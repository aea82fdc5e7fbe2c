/*
 * Captures a store's messages, and reads and writes whole files as raw bytes.
 */
#include "tests/support/store_support.h"

#include <fstream>
#include <iterator>

namespace testing_support {

WatchedStore::WatchedStore() {
    // The callback holds this, so the object must stay at its address.
    store.SetReporter([this](const std::string& line) { messages.push_back(line); });
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces existing content; the temporary stream closes as the statement ends.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace testing_support
