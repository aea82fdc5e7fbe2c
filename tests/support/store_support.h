#pragma once
// Helpers for tests of the saved-progress store.
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"

namespace testing_support {

// A store whose messages are kept for the test to read instead of going to standard error.
struct WatchedStore {
    WatchedStore();
    std::vector<std::string> messages;  // declared first: the store may report as it closes
    engine::KeyValueStore store;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace testing_support
