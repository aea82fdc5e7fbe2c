#pragma once
// Where one engine's game data lives (scenes, prefabs, tables), and the tables themselves:
// each engine has its own (engine.assets()).
#include <map>
#include <string>

#include "engine/core/value.h"

namespace engine {

class Assets {
public:
    explicit Assets(std::string root = "assets") : root_(std::move(root)) {}

    // Changing the folder forgets the tables read from the old one.
    void SetRoot(std::string directory);
    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    // The rows of tables/<name>.json (the list stored under the key <name>), read once and kept.
    const Value* LoadTable(const std::string& name, std::string& error);
    // One column of a table as a list, in row order.
    bool TableColumn(const std::string& table, const std::string& column, Value& out, std::string& error);

private:
    std::string root_;
    std::map<std::string, Value> tables_;
};

}  // namespace engine
