#pragma once
// What the engine asks of the operating system.
#include <string>

namespace engine {

// An http or https address with a host and no spaces or control characters.
bool IsWebAddress(const std::string& url);
// Starts the desktop's opener for the address as a program of its own (never through a shell).
bool OpenUrlWithDesktop(const std::string& url);
// The whole of a file; false with "PATH: cannot be read" in `error`.
bool ReadTextFile(const std::string& path, std::string& out, std::string& error);
// A new empty folder under the system's temporary folder, named PREFIX-XXXXXX; "" on failure.
std::string MakeTemporaryFolder(const std::string& prefix);
// The folder for the player's saved data ($XDG_DATA_HOME/drift, or ~/.local/share/drift).
std::string UserDataDirectory();

}  // namespace engine
