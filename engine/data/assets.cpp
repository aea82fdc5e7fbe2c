#include "engine/data/assets.h"

#include <map>

#include "engine/data/json.h"

namespace engine {

namespace {
std::string& RootDirectory() {
    static std::string root = "assets";
    return root;
}
std::map<std::string, Value>& TableCache() {
    static std::map<std::string, Value> cache;
    return cache;
}
bool IsPlainName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}
}  // namespace

void Assets::SetRoot(std::string directory) {
    RootDirectory() = std::move(directory);
    TableCache().clear();
}

const std::string& Assets::Root() { return RootDirectory(); }

const Value* LoadTable(const std::string& name, std::string& error) {
    auto& cache = TableCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second.Find(name);
    if (!IsPlainName(name)) {
        error = "'" + name + "' is not a table name";
        return nullptr;
    }
    std::string path = Assets::Path("tables/" + name + ".json");
    Value doc;
    if (!LoadJsonFile(path, doc, error)) return nullptr;
    const Value* rows = doc.Find(name);
    if (!rows || !rows->IsArray()) {
        error = path + ": has no list \"" + name + "\"";
        return nullptr;
    }
    return cache.emplace(name, std::move(doc)).first->second.Find(name);
}

bool TableColumn(const std::string& table, const std::string& column, Value& out, std::string& error) {
    const Value* rows = LoadTable(table, error);
    if (!rows) return false;
    out = Value::Array();
    for (size_t i = 0; i < rows->items().size(); ++i) {
        const Value* cell = rows->items()[i].Find(column);
        if (!cell) {
            error = "table " + table + ", row " + std::to_string(i) + ": no column \"" + column + "\"";
            return false;
        }
        out.Push(*cell);
    }
    return true;
}

}  // namespace engine
