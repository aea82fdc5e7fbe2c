#pragma once
// Reading JSON documents into the engine's neutral Value tree.
#include <string>

#include "engine/core/value.h"

namespace engine {

// False with "line L, column C: what is wrong" in `error` for a malformed document.
bool ParseJson(const std::string& text, Value& out, std::string& error);
// As ParseJson, for a file; the error then begins with the file's path.
bool LoadJsonFile(const std::string& path, Value& out, std::string& error);

}  // namespace engine
