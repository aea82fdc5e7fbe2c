#pragma once
// Builds scenes and prefabs from data documents.
//
// A scene file, assets/scenes/<Scene Name>.json:
//   { "objects": [ OBJECT, ... ] }
// An OBJECT:
//   { "name": "Menu", "tag": "Player", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll] (degrees), "scale": [x, y, z],
//     "prefab": "Zerar",                       (optional: start from a prefab's tree)
//     "set": { "Label/Text.text": "Level 2",   (with "prefab": fields of components the
//              "Button.onClick": {...} },       prefab has, by child path, type and field)
//     "components": [ { "type": "Button", "enabled": true, "onClick": {...}, ... } ],
//     "children": [ OBJECT, ... ] }
// Field values: numbers, strings, booleans, lists; an object reference is its path from the
// scene root ("Canvas/Panel"), or {"prefab": "Name"} for a template copy of a prefab; a whole
// column of a table is {"table": "cars", "column": "name"}; an event binding is
// {"target": PATH, "handler": "Name", "arg": VALUE} (or a list of them).
// A broken document is refused with a message naming the file, the object path and the field;
// so is a hierarchy deeper than 100 objects and a prefab that contains itself.
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/value.h"

namespace engine {

// Builds a scene document's objects into the engine. False (with nothing left built) on error.
bool BuildScene(Engine& engine, const Value& document, const std::string& file, std::string& error);
// Builds a prefab document (one OBJECT) under `parent`; paths inside it are relative to its root.
GameObject* BuildPrefab(Engine& engine, const Value& document, const std::string& file, GameObject* parent,
                        std::string& error);

// Scenes from the files of a folder, one per file, named as the file without ".json".
// Only names of files that exist are known, so a scene name can never reach outside the folder.
class SceneFolder : public SceneSource {
public:
    explicit SceneFolder(std::string directory);
    bool Has(const std::string& name) const override;
    bool Build(Engine& engine, const std::string& name, std::string& error) override;
    const std::set<std::string>& names() const { return names_; }

private:
    std::string directory_;
    std::set<std::string> names_;
};

// Registers every prefab file of a folder with the engine's prefab library, named as the file.
void RegisterPrefabFolder(Engine& engine, const std::string& directory);

}  // namespace engine
