/*
 * Turns a parsed scene or prefab document into engine objects, and destroys what it made if any
 * step fails. Create walks the tree, makes objects and components and queues pointers to the
 * values still to load; LoadFields then loads them, so a reference may name an object that comes
 * later in the document. Field loaders call back into the same Builder to resolve paths and prefab
 * names. Prefabs registered from a folder come through BuildPrefab with their own Builder, so
 * builds nest. An error travels up as null or false until BuildScene or BuildPrefab calls Undo.
 */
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
                                           "scale", "prefab", "set", "components", "children", "doc"};

// Deeper hierarchies are refused: nothing we ship nests more than a dozen levels, and code
// that walks a hierarchy may do so recursively.
constexpr int kMaxObjectDepth = 100;

// Good for one document: its queues and name set are never emptied. The queues point into that
// document, which must therefore outlive LoadFields.
class Builder : public LoadContext {
public:
    Builder(Engine& engine, std::string file, GameObject* prefabRoot = nullptr)
        : engine_(engine), file_(std::move(file)), prefabRoot_(prefabRoot) {}

    // Paths in a prefab start at its root, so they hold wherever it is placed; an empty path or
    // "." is the root itself. A null result comes with `error` filled.
    GameObject* ResolvePath(const std::string& path, std::string& error) override {
        GameObject* found = nullptr;
        if (relative_)
            found = (path.empty() || path == ".") ? prefabRoot_ : prefabRoot_->FindDescendant(path);
        else
            found = engine_.FindPath(path);
        if (!found) error = "no object at path '" + path + "'";
        return found;
    }

    // One template per prefab name and Builder: a second reference to the name gets the same
    // object. It is built without a parent and also goes on made_, so Undo removes it too.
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
        // Counts ancestors, those outside this document included. With 99 ancestors an object is
        // on the 100th level and passes; with 100 it is refused. This also ends a prefab that
        // places itself among its own children, as each round starts at least one level deeper.
        int depth = 0;
        for (GameObject* p = parent; p; p = p->parent()) ++depth;
        if (depth >= kMaxObjectDepth)
            return Fail(where, "objects nest more than " + std::to_string(kMaxObjectDepth) + " levels deep");
        const Value* name = node.Find("name");
        const Value* prefab = node.Find("prefab");
        if ((!name || !name->IsString()) && (!prefab || !prefab->IsString()))
            return Fail(where, "an object needs a \"name\"");
        // An object without its own name goes by its prefab's, so two unnamed placements of one
        // prefab side by side are refused.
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
        // Listed before any later step can fail, so that Undo finds it even when Create returns
        // null.
        made_.push_back(object);
        // CreateObject was given the name already; this is for a placed prefab, whose root was
        // built under the prefab's own choice of name.
        if (name && name->IsString()) object->SetName(name->AsString());
        if (!ApplyBasics(*object, node, path)) return nullptr;
        // Handled before "components" and "children", so an override reaches only what the prefab
        // brought along, not what this node adds.
        if (const Value* set = node.Find("set")) {
            if (!prefab) return Fail(path, "\"set\" changes fields of a placed prefab, and this object places none");
            if (!set->IsObject()) return Fail(path, "\"set\" is {\"Child/Type.field\": value, ...}");
            for (auto& [key, value] : set->members())
                if (!AddOverride(*object, key, value, path)) return nullptr;
        }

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

    // Second pass: field values, with every object of the document in place; then the
    // overrides of placed prefabs, over what the prefabs set.
    bool LoadFields() {
        for (auto& p : pending_)
            for (auto& [key, value] : p.node->members())
                if (key != "type" && key != "doc" && !LoadField(*p.component, *p.type, key, value, p.path)) return false;
        for (auto& o : overrides_)
            if (!LoadField(*o.component, *o.type, o.field, *o.value, o.path)) return false;
        // Rules between fields, once every value is in: also for what a placement overrode.
        auto check = [&](Component& c, const ComponentType& type, const std::string& path) {
            // A rule returns an empty string when it holds, otherwise the reason. Take a minimum
            // and maximum that go from 0 and 1 to 5 and 9: checked after the first value alone,
            // they would read 5 and 1 and be refused.
            for (auto& rule : type.checks)
                if (std::string why = rule(c); !why.empty()) return Fail(path, "component " + type.name + ": " + why) != nullptr;
            return true;
        };
        for (auto& p : pending_)
            if (!check(*p.component, *p.type, p.path)) return false;
        for (auto& o : overrides_)
            if (!check(*o.component, *o.type, o.path)) return false;
        return true;
    }

    // Call it between Create and LoadFields, since loading is what resolves paths. `root` must not
    // be null: ResolvePath uses it unchecked.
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
    // Keyed by parent as well as name: "Label" may stand under each of two panels, but only once
    // under either.
    std::set<std::pair<const GameObject*, std::string>> siblingNames_;
    struct Pending {
        Component* component;
        const ComponentType* type;
        const Value* node;
        std::string path;
    };
    struct Override {
        Component* component;
        const ComponentType* type;
        std::string field;
        const Value* value;
        std::string path;
    };

    // Serves both queues. "enabled" is handled before the type's fields are searched, so a field
    // registered under that name would never be reached.
    bool LoadField(Component& component, const ComponentType& type, const std::string& key, const Value& value,
                   const std::string& path) {
        if (key == "enabled") {
            if (!value.IsBool()) return Fail(path, "component " + type.name + ": \"enabled\" is true or false") != nullptr;
            component.SetEnabled(value.AsBool());
            return true;
        }
        const FieldInfo* field = type.FindField(key);
        if (!field) return Fail(path, "component " + type.name + ": unknown field '" + key + "'") != nullptr;
        if (!field->settable)
            return Fail(path, "component " + type.name + ": field '" + key + "' is run-time state and cannot be set") !=
                   nullptr;
        // Stays null unless the value is a table reference, and null means the value is used as
        // written. It has to outlive the load call, as `v` may point at it.
        Value expanded;
        const Value* v = &value;
        std::string err;
        if (!ExpandTable(engine_.assets(), value, expanded, err))
            return Fail(path, "component " + type.name + ", field '" + key + "': " + err) != nullptr;
        if (!expanded.IsNull()) v = &expanded;
        err = field->load(component, *v, *this);
        if (!err.empty()) return Fail(path, "component " + type.name + ", field '" + key + "': " + err) != nullptr;
        return true;
    }

    // "Child/Path/Type.field" (or "Type.field" for the prefab's root) names a field of a
    // component the placed prefab already has; its value is loaded in the second pass.
    bool AddOverride(GameObject& placed, const std::string& key, const Value& value, const std::string& path) {
        // Split at the last slash, then at the first dot after it: "Panel/Label/Text.text" gives
        // child "Panel/Label", type "Text" and field "text". The dot is sought only in the last
        // part, so a child named "v1.2" does no harm.
        size_t slash = key.rfind('/');
        std::string child = slash == std::string::npos ? std::string() : key.substr(0, slash);
        std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
        size_t dot = rest.find('.');
        auto fail = [&](const std::string& what) { return Fail(path, "\"set\" '" + key + "': " + what) != nullptr; };
        // Both sides of the dot must be there: ".text" has it at 0, and in "Text." it is at 4 of 5
        // characters, so 4 + 1 equals the size.
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size())
            return fail("name a field as \"Type.field\" or \"Child/Type.field\"");
        GameObject* target = child.empty() ? &placed : placed.FindDescendant(child);
        if (!target) return fail("the prefab has no child '" + child + "'");
        std::string typeName = rest.substr(0, dot), field = rest.substr(dot + 1);
        const ComponentType* type = engine_.types().Find(typeName);
        if (!type) return fail("unknown component '" + typeName + "'");
        Component* component = nullptr;
        // The first component of the type is taken; a key has no way to name a second one on the
        // same object.
        for (auto& c : target->components())
            if (engine_.types().Of(*c) == type) {
                component = c.get();
                break;
            }
        std::string where = child.empty() ? path : path + "/" + child;
        if (!component) return fail("'" + where + "' has no " + typeName);
        if (field != "enabled" && !type->FindField(field)) return fail("component " + typeName + " has no field '" + field + "'");
        overrides_.push_back({component, type, field, &value, where});
        return true;
    }

    // Keeps the first message only. Functions that return bool write `Fail(...) != nullptr`, which
    // is always false, to report and give up in one statement.
    GameObject* Fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": object '" + path + "': " + what;
        return nullptr;
    }

    // These values refer to no other object, so they can be set in the first pass. A missing key
    // changes nothing: a placed prefab keeps its own tag, layer or scale.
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
            // The first letter is enough to tell the three keys apart. A key added to the list
            // needs a branch here, or it would set the scale.
            if (key[0] == 'p') o.localPosition = v;
            else if (key[0] == 'r') o.localRotation = Quat::Euler(v);
            else o.localScale = v;
        }
        return true;
    }

    // Succeeds with `out` untouched for an ordinary value. Any object with a "table" key is read
    // as a column reference, so it must also have a "column".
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
    std::vector<Override> overrides_;
    std::vector<GameObject*> made_;
    std::map<std::string, GameObject*> templates_;
    std::string error_;
};

}  // namespace

bool BuildScene(Engine& engine, const Value& document, const std::string& file, std::string& error) {
    Builder builder(engine, file);
    // An empty `what` means that the builder holds the message; otherwise the document's outer
    // shape is at fault.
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
    // Null can still mean that the root and some children were made, so both kinds of failure end
    // in Undo.
    GameObject* root = builder.Create(document, parent, "(root)");
    if (root) {
        builder.SetRelative(root);
        if (builder.LoadFields()) return root;
    }
    error = builder.error();
    builder.Undo();
    return nullptr;
}

// Names are read once, so a file added later stays unknown to this object. With the error_code, a
// folder that cannot be opened gives no names instead of an exception.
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

// Files are only listed here and loaded at each build, so a broken one is reported when its prefab
// is built. The lambda copies the path because `file` ends with each round of the loop.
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
