/*
 * Loads tables from JSON files on first use and keeps each parsed document under its table name.
 * TableColumn gets its rows through LoadTable and so shares that cache; a failed load is not
 * cached, and the next call reads the file again.
 */
#include "engine/data/assets.h"

#include <map>

#include "engine/data/json.h"

namespace engine {

namespace {
// The name becomes part of a file path, so separators and a leading dot are refused.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}
}  // namespace

void Assets::SetRoot(std::string directory) {
    root_ = std::move(directory);
    // Row pointers returned by LoadTable dangle after this.
    tables_.clear();
}

const Value* Assets::LoadTable(const std::string& name, std::string& error) {
    auto& cache = tables_;
    if (auto it = cache.find(name); it != cache.end()) return it->second.Find(name);
    if (!IsPlainName(name)) {
        error = "'" + name + "' is not a table name";
        return nullptr;
    }
    std::string path = Path("tables/" + name + ".json");
    Value doc;
    if (!LoadJsonFile(path, doc, error)) return nullptr;
    const Value* rows = doc.Find(name);
    if (!rows || !rows->IsArray()) {
        error = path + ": has no list \"" + name + "\"";
        return nullptr;
    }
    // Points into the cached document; map nodes stay put, so later loads leave it valid.
    return cache.emplace(name, std::move(doc)).first->second.Find(name);
}

bool Assets::TableColumn(const std::string& table, const std::string& column, Value& out, std::string& error) {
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
