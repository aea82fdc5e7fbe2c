/*
 * Maps names to builders and runs them on request, while building_ stacks the names under
 * construction. A builder may call Build again for an inner prefab, and that call checks its name
 * against the outer ones.
 */
#include "engine/data/prefab_library.h"

#include <algorithm>

namespace engine {

// Registering a name again replaces its builder.
void PrefabLibrary::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool PrefabLibrary::Has(const std::string& name) const { return builders_.count(name) != 0; }

GameObject* PrefabLibrary::Build(Engine& engine, const std::string& name, GameObject* parent,
                                 std::string& error) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        error = "no prefab named '" + name + "'";
        return nullptr;
    }
    // If 'a' places 'b' and 'b' places 'a', the stack is a, b and the chain reads 'a' > 'b' > 'a'.
    bool loop = std::find(building_.begin(), building_.end(), name) != building_.end();
    if (loop || building_.size() >= kMaxNesting) {
        std::string chain;
        for (const std::string& outer : building_) chain += "'" + outer + "' > ";
        error = loop ? "prefab '" + name + "' contains itself (" + chain + "'" + name + "')"
                     : "prefabs nest more than " + std::to_string(kMaxNesting) + " deep (" + chain + "'" + name + "')";
        return nullptr;
    }
    building_.push_back(name);
    GameObject* built = it->second(engine, parent, error);
    // Also runs when the builder returned null, so siblings see the right stack.
    building_.pop_back();
    return built;
}

std::vector<std::string> PrefabLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [name, builder] : builders_) out.push_back(name);
    return out;
}

}  // namespace engine
