#pragma once
// Reading JSON documents into the engine's neutral Value tree.
#include <cstddef>
#include <string>

#include "engine/core/value.h"

namespace engine {

// Deeper documents are refused: no data file of ours nests more than a few dozen levels, and
// every reader of the tree may then walk it recursively.
inline constexpr size_t kMaxJsonDepth = 256;

// A number beyond what a double holds, a key given twice in one object and nesting beyond
// kMaxJsonDepth are refused like any malformed document.
// False with "line L, column C: what is wrong" in `error` for a malformed document.
bool ParseJson(const std::string& text, Value& out, std::string& error);
// As ParseJson, for a file; the error then begins with the file's path.
bool LoadJsonFile(const std::string& path, Value& out, std::string& error);

}  // namespace engine
