#pragma once
// Prefabs: named recipes for object trees. A prefab is either a data file
// (assets/prefabs/<name>.json, one object tree in the scene-file format) or a builder in code
// (content/ registers its builders, fed by tables). A scene places a prefab with
// {"prefab": "<name>"} as an object, or refers to one as a template in a field.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class PrefabLibrary {
public:
    // Builds a fresh object tree under `parent` (or at the root) and returns its root, or
    // nullptr with a message in `error`.
    using Builder = std::function<GameObject*(Engine&, GameObject* parent, std::string& error)>;

    void Register(std::string name, Builder builder);
    bool Has(const std::string& name) const;
    // A prefab that contains itself, directly or through others, is refused, as is nesting
    // deeper than kMaxNesting prefabs.
    GameObject* Build(Engine& engine, const std::string& name, GameObject* parent, std::string& error) const;
    std::vector<std::string> Names() const;

    static constexpr size_t kMaxNesting = 32;

private:
    std::map<std::string, Builder> builders_;
    mutable std::vector<std::string> building_;  // the prefabs being built, outermost first
};

}  // namespace engine
