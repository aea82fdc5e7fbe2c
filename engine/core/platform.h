#pragma once
// What the engine asks of the operating system.
#include <cstddef>
#include <string>

namespace engine {

// An http or https address with a host and no spaces or control characters.
bool IsWebAddress(const std::string& url);
// Starts the desktop's opener for the address as a program of its own (never through a shell)
// and returns at once: true when it started.
bool OpenUrlWithDesktop(const std::string& url);
// Files larger than this are refused by ReadTextFile: no data file of the game comes near it.
inline constexpr size_t kMaxTextFileBytes = size_t(256) << 20;
// The whole of a regular file of at most kMaxTextFileBytes; false with "PATH: why" in
// `error` for anything else (a folder, a device, a pipe that would never end).
bool ReadTextFile(const std::string& path, std::string& out, std::string& error);
// A new empty folder under the system's temporary folder, named PREFIX-XXXXXX; "" on failure.
std::string MakeTemporaryFolder(const std::string& prefix);
// The folder for the player's saved data ($XDG_DATA_HOME/drift, or ~/.local/share/drift).
std::string UserDataDirectory();

}  // namespace engine
