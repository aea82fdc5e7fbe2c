#include "engine/data/prefab_library.h"

namespace engine {

void PrefabLibrary::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool PrefabLibrary::Has(const std::string& name) const { return builders_.count(name) != 0; }

GameObject* PrefabLibrary::Build(Engine& engine, const std::string& name, GameObject* parent,
                                 std::string& error) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        error = "no prefab named '" + name + "'";
        return nullptr;
    }
    return it->second(engine, parent, error);
}

std::vector<std::string> PrefabLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [name, builder] : builders_) out.push_back(name);
    return out;
}

}  // namespace engine
