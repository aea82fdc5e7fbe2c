#pragma once
// Where the game's data lives (scenes, prefabs, tables), and the tables themselves.
#include <string>

#include "engine/core/value.h"

namespace engine {

class Assets {
public:
    static void SetRoot(std::string directory);
    static const std::string& Root();
    static std::string Path(const std::string& relative) { return Root() + "/" + relative; }
};

// The rows of assets/tables/<name>.json (the list stored under the key <name>).
// Tables are read once and kept.
const Value* LoadTable(const std::string& name, std::string& error);
// One column of a table as a list, in row order.
bool TableColumn(const std::string& table, const std::string& column, Value& out, std::string& error);

}  // namespace engine
