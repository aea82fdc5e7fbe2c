#pragma once
// What a component class tells the engine about itself: its scene-settable fields, its
// run-time state worth inspecting, and its handlers (operations that controls and scripts
// call by name with one argument). One table serves the scene loader, Instantiate's copy,
// event bindings, the scenario runner and `--list-components`.
//
//     void MainMenu::Describe(Schema<MainMenu>& s) {
//         s.Field("driftsLocks", &MainMenu::driftsLocks, "lock marker j covers drift level j");
//         s.Handler("DriftModeLevel", &MainMenu::DriftModeLevel);
//     }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/value.h"

namespace engine {

// Resolves the references a scene file makes: object paths and prefab names.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual GameObject* ResolvePath(const std::string& path, std::string& error) = 0;
    virtual GameObject* ResolvePrefab(const std::string& name, std::string& error) = 0;
};

// Maps the objects and components of an original hierarchy to those of its copy.
struct RemapTable {
    std::map<ObjectId, Object*, bool (*)(const ObjectId&, const ObjectId&)> map{
        [](const ObjectId& a, const ObjectId& b) {
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        }};
    Object* Find(ObjectId id) const {
        auto it = map.find(id);
        return it == map.end() ? nullptr : it->second;
    }
};

// The one argument a handler takes.
struct Arg {
    enum class Kind { None, Bool, Int, Float, String, Object };
    Kind kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Ref<GameObject> object;

    static Arg None() { return {}; }
    static Arg Bool(bool v) { Arg a; a.kind = Kind::Bool; a.b = v; return a; }
    static Arg Int(int v) { Arg a; a.kind = Kind::Int; a.i = v; return a; }
    static Arg Float(float v) { Arg a; a.kind = Kind::Float; a.f = v; return a; }
    static Arg String(std::string v) { Arg a; a.kind = Kind::String; a.s = std::move(v); return a; }
    static Arg ObjectRef(GameObject* v) { Arg a; a.kind = Kind::Object; a.object = v; return a; }
    std::string Describe() const;
};
const char* ArgKindName(Arg::Kind kind);
// Whether an argument of kind `given` can be passed to a handler taking `wanted`
// (numbers convert to each other; integers 0 and 1 pass as booleans).
bool ArgConvertible(const Arg& given, Arg::Kind wanted);

struct FieldInfo {
    std::string name;
    std::string doc;
    std::string kind;     // for --list-components
    bool settable = true;  // false: run-time state, shown but never set by a scene file
    std::function<std::string(Component&, const Value&, LoadContext&)> load;  // "" or an error
    std::function<std::string(const Component&)> show;
    std::function<void(Component&, const RemapTable&)> remap;
};

struct HandlerInfo {
    std::string name;
    Arg::Kind arg = Arg::Kind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct ComponentType {
    std::string name;
    std::string doc;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    // Rules between fields (a slider's ends in order), checked once a scene has set them all:
    // "" or what is wrong.
    std::vector<std::function<std::string(const Component&)>> checks;
    const FieldInfo* FindField(const std::string& n) const;
    const HandlerInfo* FindHandler(const std::string& n) const;
};

// A binding of a control's event to a handler on a scene object.
struct EventBinding {
    Ref<GameObject> target;
    std::string targetPath;  // as written, for messages
    std::string handler;
    bool hasArg = false;  // without a fixed argument the control passes its own value
    Arg arg;
};

// A control's event: every binding is called in order.
class Event {
public:
    std::vector<EventBinding> bindings;
    void Invoke(const Arg& dynamicValue = Arg::None()) const;
    bool empty() const { return bindings.empty(); }
};

// Calls the handler `name` of the first component on `target` that has one.
// Returns false (and logs) when there is none or the argument does not fit.
bool CallHandler(GameObject& target, const std::string& name, const Arg& arg);

template <class M>
struct FieldCodec;  // specialised in field_codecs.h
std::string ShowNumber(double v);

template <class T>
class Schema {
public:
    explicit Schema(ComponentType& type) : type_(type) {}

    void Doc(std::string text) { type_.doc = std::move(text); }

    template <class M>
    void Field(std::string name, M T::*member, std::string doc) { Add(std::move(name), member, std::move(doc), true); }
    // A number field that a scene may set only from `min` to `max`, both ends included.
    template <class M>
        requires std::is_arithmetic_v<M>
    void Field(std::string name, M T::*member, std::string doc, double min, double max) {
        Add(std::move(name), member, std::move(doc), true);
        FieldInfo& f = type_.fields.back();
        f.kind += " from " + ShowNumber(min) + " to " + ShowNumber(max);
        f.load = [member, min, max](Component& c, const Value& v, LoadContext& ctx) {
            if (v.IsNumber() && !(v.AsNumber() >= min && v.AsNumber() <= max))
                return "expected " + ShowNumber(min) + " to " + ShowNumber(max) + ", found " + ShowNumber(v.AsNumber());
            return FieldCodec<M>::Load(static_cast<T&>(c).*member, v, ctx);
        };
    }
    void Check(std::function<std::string(const T&)> rule) {
        type_.checks.push_back([rule = std::move(rule)](const Component& c) { return rule(static_cast<const T&>(c)); });
    }
    // Run-time state: visible to the scenario runner and listings, never set by a scene.
    template <class M>
    void State(std::string name, M T::*member, std::string doc) { Add(std::move(name), member, std::move(doc), false); }

    void Handler(std::string name, void (T::*fn)()) {
        AddHandler(std::move(name), Arg::Kind::None, [fn](T& t, const Arg&) { (t.*fn)(); });
    }
    void Handler(std::string name, void (T::*fn)(int)) {
        AddHandler(std::move(name), Arg::Kind::Int, [fn](T& t, const Arg& a) { (t.*fn)(AsInt(a)); });
    }
    void Handler(std::string name, void (T::*fn)(float)) {
        AddHandler(std::move(name), Arg::Kind::Float, [fn](T& t, const Arg& a) { (t.*fn)(AsFloat(a)); });
    }
    void Handler(std::string name, void (T::*fn)(bool)) {
        AddHandler(std::move(name), Arg::Kind::Bool, [fn](T& t, const Arg& a) { (t.*fn)(AsBool(a)); });
    }
    void Handler(std::string name, void (T::*fn)(std::string)) {
        AddHandler(std::move(name), Arg::Kind::String, [fn](T& t, const Arg& a) { (t.*fn)(a.s); });
    }
    void Handler(std::string name, void (T::*fn)(GameObject*)) {
        AddHandler(std::move(name), Arg::Kind::Object, [fn](T& t, const Arg& a) { (t.*fn)(a.object.Get()); });
    }

private:
    static int AsInt(const Arg& a) {
        return a.kind == Arg::Kind::Float ? static_cast<int>(a.f) : (a.kind == Arg::Kind::Bool ? int(a.b) : a.i);
    }
    static float AsFloat(const Arg& a) {
        return a.kind == Arg::Kind::Int ? static_cast<float>(a.i) : (a.kind == Arg::Kind::Bool ? float(a.b) : a.f);
    }
    static bool AsBool(const Arg& a) {
        return a.kind == Arg::Kind::Int ? a.i != 0 : (a.kind == Arg::Kind::Float ? a.f != 0 : a.b);
    }
    template <class M>
    void Add(std::string name, M T::*member, std::string doc, bool settable) {
        FieldInfo f;
        f.name = std::move(name);
        f.doc = std::move(doc);
        f.kind = FieldCodec<M>::KindName();
        f.settable = settable;
        f.load = [member](Component& c, const Value& v, LoadContext& ctx) {
            return FieldCodec<M>::Load(static_cast<T&>(c).*member, v, ctx);
        };
        f.show = [member](const Component& c) { return FieldCodec<M>::Show(static_cast<const T&>(c).*member); };
        f.remap = [member](Component& c, const RemapTable& table) {
            FieldCodec<M>::Remap(static_cast<T&>(c).*member, table);
        };
        type_.fields.push_back(std::move(f));
    }
    template <class Fn>
    void AddHandler(std::string name, Arg::Kind kind, Fn fn) {
        HandlerInfo h;
        h.name = std::move(name);
        h.arg = kind;
        h.call = [fn](Component& c, const Arg& a) { fn(static_cast<T&>(c), a); };
        type_.handlers.push_back(std::move(h));
    }
    ComponentType& type_;
};

// Every component class the engine can build from data or copy.
class TypeRegistry {
public:
    template <class T>
    void Add(std::string name) {
        ComponentType t;
        t.name = std::move(name);
        t.type = typeid(T);
        t.create = [] {
            auto c = std::make_unique<T>();
            c->SetHooks(Component::HooksOf<T>());
            return std::unique_ptr<Component>(std::move(c));
        };
        t.clone = [](const Component& c) {
            return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
        };
        Schema<T> schema(t);
        T::Describe(schema);
        Insert(std::move(t));
    }
    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Of(const Component& c) const;
    const ComponentType* Of(std::type_index type) const;
    std::vector<const ComponentType*> All() const;  // sorted by name

private:
    void Insert(ComponentType t);
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

// The registered name of a component's class ("?" when unregistered).
std::string TypeNameOf(const Component& c);

}  // namespace engine

#include "engine/core/field_codecs.h"
