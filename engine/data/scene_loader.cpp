#include "engine/data/scene_loader.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/data/assets.h"
#include "engine/data/json.h"
#include "engine/data/prefab_library.h"

namespace engine {

namespace {

const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                           "scale", "prefab", "components", "children", "doc"};

class Builder : public LoadContext {
public:
    Builder(Engine& engine, std::string file, GameObject* prefabRoot = nullptr)
        : engine_(engine), file_(std::move(file)), prefabRoot_(prefabRoot) {}

    GameObject* ResolvePath(const std::string& path, std::string& error) override {
        GameObject* found = nullptr;
        if (relative_)
            found = (path.empty() || path == ".") ? prefabRoot_ : prefabRoot_->FindDescendant(path);
        else
            found = engine_.FindPath(path);
        if (!found) error = "no object at path '" + path + "'";
        return found;
    }

    GameObject* ResolvePrefab(const std::string& name, std::string& error) override {
        if (auto it = templates_.find(name); it != templates_.end()) return it->second;
        GameObject* t = engine_.prefabs().Build(engine_, name, nullptr, error);
        if (!t) return nullptr;
        engine_.MakeTemplate(*t);
        made_.push_back(t);
        templates_[name] = t;
        return t;
    }

    // First pass: objects and their components, so that references can point anywhere.
    GameObject* Create(const Value& node, GameObject* parent, const std::string& where) {
        if (!node.IsObject()) return Fail(where, std::string("an object is {...}, found ") + node.KindName());
        const Value* name = node.Find("name");
        const Value* prefab = node.Find("prefab");
        if ((!name || !name->IsString()) && (!prefab || !prefab->IsString()))
            return Fail(where, "an object needs a \"name\"");
        std::string label = name && name->IsString() ? name->AsString() : prefab->AsString();
        std::string path = parent ? parent->Path() + "/" + label : label;
        for (auto& [key, v] : node.members())
            if (!kObjectKeys.count(key)) return Fail(path, "unknown key '" + key + "'");
        // Paths name objects: with two siblings of one name, every path to either is ambiguous.
        if (!siblingNames_.insert({parent, label}).second)
            return Fail(path, "another object beside it has the same name, so a path cannot tell them apart");

        GameObject* object = nullptr;
        if (prefab) {
            std::string err;
            object = engine_.prefabs().Build(engine_, prefab->AsString(), parent, err);
            if (!object) return Fail(path, err);
        } else {
            object = engine_.CreateObject(name->AsString(), parent);
        }
        made_.push_back(object);
        if (name && name->IsString()) object->SetName(name->AsString());
        if (!ApplyBasics(*object, node, path)) return nullptr;

        if (const Value* components = node.Find("components")) {
            if (!components->IsArray()) return Fail(path, "\"components\" is a list");
            for (auto& c : components->items()) {
                const Value* type = c.IsObject() ? c.Find("type") : nullptr;
                if (!type || !type->IsString()) return Fail(path, "a component needs a \"type\"");
                const ComponentType* info = engine_.types().Find(type->AsString());
                if (!info) return Fail(path, "unknown component '" + type->AsString() + "'");
                Component* made = object->AddComponent(info->create());
                pending_.push_back({made, info, &c, path});
            }
        }
        if (const Value* children = node.Find("children")) {
            if (!children->IsArray()) return Fail(path, "\"children\" is a list");
            for (auto& child : children->items())
                if (!Create(child, object, path)) return nullptr;
        }
        return object;
    }

    // Second pass: field values, with every object of the document in place.
    bool LoadFields() {
        for (auto& p : pending_) {
            for (auto& [key, value] : p.node->members()) {
                if (key == "type" || key == "doc") continue;
                if (key == "enabled") {
                    if (!value.IsBool())
                        return Fail(p.path, "component " + p.type->name + ": \"enabled\" is true or false") != nullptr;
                    p.component->SetEnabled(value.AsBool());
                    continue;
                }
                const FieldInfo* field = p.type->FindField(key);
                if (!field) return Fail(p.path, "component " + p.type->name + ": unknown field '" + key + "'") != nullptr;
                if (!field->settable)
                    return Fail(p.path, "component " + p.type->name + ": field '" + key +
                                            "' is run-time state and cannot be set") != nullptr;
                Value expanded;
                const Value* v = &value;
                std::string err;
                if (!ExpandTable(engine_.assets(), value, expanded, err)) return Fail(p.path, "component " + p.type->name + ", field '" + key + "': " + err) != nullptr;
                if (!expanded.IsNull()) v = &expanded;
                err = field->load(*p.component, *v, *this);
                if (!err.empty())
                    return Fail(p.path, "component " + p.type->name + ", field '" + key + "': " + err) != nullptr;
            }
            for (auto& check : p.type->checks)
                if (std::string why = check(*p.component); !why.empty())
                    return Fail(p.path, "component " + p.type->name + ": " + why) != nullptr;
        }
        return true;
    }

    void SetRelative(GameObject* root) {
        relative_ = true;
        prefabRoot_ = root;
    }

    // Removes everything built so far: a broken document leaves nothing behind.
    void Undo() {
        for (GameObject* o : made_) engine_.Destroy(o);
    }

    const std::string& error() const { return error_; }

private:
    std::set<std::pair<const GameObject*, std::string>> siblingNames_;
    struct Pending {
        Component* component;
        const ComponentType* type;
        const Value* node;
        std::string path;
    };

    GameObject* Fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": object '" + path + "': " + what;
        return nullptr;
    }

    bool ApplyBasics(GameObject& o, const Value& node, const std::string& path) {
        if (const Value* tag = node.Find("tag")) {
            if (!tag->IsString()) return Fail(path, "\"tag\" is a string") != nullptr;
            o.SetTag(tag->AsString());
        }
        if (const Value* layer = node.Find("layer")) {
            if (!layer->IsInteger() || layer->AsNumber() < 0 || layer->AsNumber() > 31)
                return Fail(path, "\"layer\" is an integer from 0 to 31") != nullptr;
            o.SetLayer(static_cast<int>(layer->AsNumber()));
        }
        if (const Value* active = node.Find("active")) {
            if (!active->IsBool()) return Fail(path, "\"active\" is true or false") != nullptr;
            o.SetActive(active->AsBool());
        }
        Vec3 v;
        for (const char* key : {"position", "rotation", "scale"}) {
            const Value* val = node.Find(key);
            if (!val) continue;
            std::string err = LoadFloats(&v.x, 3, 3, *val);
            if (!err.empty()) return Fail(path, std::string("\"") + key + "\": " + err) != nullptr;
            if (key[0] == 'p') o.localPosition = v;
            else if (key[0] == 'r') o.localRotation = Quat::Euler(v);
            else o.localScale = v;
        }
        return true;
    }

    static bool ExpandTable(Assets& assets, const Value& v, Value& out, std::string& err) {
        if (!v.IsObject() || !v.Find("table")) return true;
        const Value* table = v.Find("table");
        const Value* column = v.Find("column");
        if (!table->IsString() || !column || !column->IsString()) {
            err = "a table column is {\"table\": name, \"column\": name}";
            return false;
        }
        return assets.TableColumn(table->AsString(), column->AsString(), out, err);
    }

    Engine& engine_;
    std::string file_;
    GameObject* prefabRoot_;
    bool relative_ = false;
    std::vector<Pending> pending_;
    std::vector<GameObject*> made_;
    std::map<std::string, GameObject*> templates_;
    std::string error_;
};

}  // namespace

bool BuildScene(Engine& engine, const Value& document, const std::string& file, std::string& error) {
    Builder builder(engine, file);
    auto fail = [&](std::string what) {
        error = what.empty() ? builder.error() : file + ": " + what;
        builder.Undo();
        return false;
    };
    if (!document.IsObject()) return fail("a scene file is {\"objects\": [...]}");
    for (auto& [key, v] : document.members())
        if (key != "objects" && key != "doc") return fail("unknown key '" + key + "'");
    const Value* objects = document.Find("objects");
    if (!objects || !objects->IsArray()) return fail("a scene file needs an \"objects\" list");
    for (auto& node : objects->items())
        if (!builder.Create(node, nullptr, "(root)")) return fail("");
    if (!builder.LoadFields()) return fail("");
    return true;
}

GameObject* BuildPrefab(Engine& engine, const Value& document, const std::string& file, GameObject* parent,
                        std::string& error) {
    Builder builder(engine, file);
    GameObject* root = builder.Create(document, parent, "(root)");
    if (root) {
        builder.SetRelative(root);
        if (builder.LoadFields()) return root;
    }
    error = builder.error();
    builder.Undo();
    return nullptr;
}

SceneFolder::SceneFolder(std::string directory) : directory_(std::move(directory)) {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(directory_, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names_.insert(entry.path().stem().string());
}

bool SceneFolder::Has(const std::string& name) const { return names_.count(name) != 0; }

bool SceneFolder::Build(Engine& engine, const std::string& name, std::string& error) {
    if (!Has(name)) {
        error = "no scene named '" + name + "'";
        return false;
    }
    std::string file = directory_ + "/" + name + ".json";
    Value doc;
    if (!LoadJsonFile(file, doc, error)) return false;
    return BuildScene(engine, doc, file, error);
}

void RegisterPrefabFolder(Engine& engine, const std::string& directory) {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string file = entry.path().string();
        engine.prefabs().Register(
            entry.path().stem().string(), [file](Engine& engine, GameObject* parent, std::string& error) -> GameObject* {
                Value doc;
                if (!LoadJsonFile(file, doc, error)) return nullptr;
                return BuildPrefab(engine, doc, file, parent, error);
            });
    }
}

}  // namespace engine
