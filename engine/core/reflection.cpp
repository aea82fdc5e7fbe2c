/*
 * Connects names in data to live components: it finds component types and handlers, turns parsed
 * values into floats, object references and event bindings, and calls handlers by name. The Load
 * functions return an error text, empty on success. LoadBinding checks a fixed argument against
 * its handler at load time, and CallHandler checks again when the event fires, since the value may
 * then come from the caller. Both settle on the first component that has the handler, so they
 * agree on which one is meant.
 */
#include "engine/core/reflection.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/engine.h"

namespace engine {

const char* ArgKindName(Arg::Kind kind) {
    switch (kind) {
        case Arg::Kind::None: return "no argument";
        case Arg::Kind::Bool: return "on/off";
        case Arg::Kind::Int: return "integer";
        case Arg::Kind::Float: return "number";
        case Arg::Kind::String: return "string";
        case Arg::Kind::Object: return "scene object";
    }
    return "?";
}

std::string Arg::Describe() const {
    switch (kind) {
        case Kind::None: return "(none)";
        case Kind::Bool: return b ? "on" : "off";
        case Kind::Int: return std::to_string(i);
        case Kind::Float: return ShowFloat(f);
        case Kind::String: return "\"" + s + "\"";
        case Kind::Object: return ShowObject(object.Get());
    }
    return "?";
}

bool ArgConvertible(const Arg& given, Arg::Kind wanted) {
    using K = Arg::Kind;
    if (wanted == K::None) return true;  // a handler without argument ignores what it is given
    if (given.kind == wanted) return true;
    bool number = given.kind == K::Int || given.kind == K::Float;
    // Numbers and on/off convert freely to either number kind, but a string or object never
    // becomes a number.
    if ((wanted == K::Int || wanted == K::Float) && (number || given.kind == K::Bool)) return true;
    // An integer passes for on/off only as 0 or 1, so 2 is refused, and so is a float, even 1.0.
    if (wanted == K::Bool && given.kind == K::Int) return given.i == 0 || given.i == 1;
    return false;
}

const FieldInfo* ComponentType::FindField(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* ComponentType::FindHandler(const std::string& n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

bool CallHandler(GameObject& target, const std::string& name, const Arg& arg) {
    for (auto& c : target.components()) {
        const ComponentType* type = target.engine().types().Of(*c);
        const HandlerInfo* h = type ? type->FindHandler(name) : nullptr;
        if (!h) continue;
        // The first component with this handler decides. A mismatch ends the call, even if a later
        // component has a handler of the same name that would accept the argument.
        if (!ArgConvertible(arg, h->arg)) {
            target.engine().log().Error("handler " + type->name + "." + name + " takes " + ArgKindName(h->arg) +
                                        ", not " + arg.Describe());
            return false;
        }
        h->call(*c, arg);
        return true;
    }
    target.engine().log().Error("no component of '" + target.Path() + "' has a handler " + name);
    return false;
}

void Event::Invoke(const Arg& dynamicValue) const {
    // A handler may load a scene or remove the control; copy the bindings first.
    std::vector<EventBinding> calls = bindings;
    for (auto& b : calls) {
        // Resolved just before its call, because an earlier handler in this loop may have removed
        // the target.
        GameObject* target = b.target.Get();
        if (!target) continue;
        // An argument fixed in the binding wins over the value the event was fired with.
        CallHandler(*target, b.handler, b.hasArg ? b.arg : dynamicValue);
    }
}

void TypeRegistry::Insert(ComponentType t) {
    auto owned = std::make_unique<ComponentType>(std::move(t));
    // byType_ borrows the object that byName_ owns. The pointer is taken before the move below
    // empties `owned`, and the heap object keeps its address afterwards.
    byType_[owned->type] = owned.get();
    byName_[owned->name] = std::move(owned);
}

const ComponentType* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// typeid on a reference gives the object's actual class, so that exact class must be registered;
// an entry for its base class is not found.
const ComponentType* TypeRegistry::Of(const Component& c) const { return Of(std::type_index(typeid(c))); }

const ComponentType* TypeRegistry::Of(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::All() const {
    std::vector<const ComponentType*> out;
    for (auto& [name, t] : byName_) out.push_back(t.get());
    return out;
}

std::string TypeNameOf(const Component& c) {
    // A component not yet on an object has no engine to ask, so its name comes out as "?".
    const ComponentType* t = c.gameObject() ? c.engine().types().Of(c) : nullptr;
    return t ? t->name : "?";
}

std::string ShowFloat(double v) {
    // Narrowing first gives the shortest text that reads back as the same float: 0.1f shows as
    // 0.1, not as the long digits of its double value.
    float f = static_cast<float>(v);
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

std::string ShowObject(const GameObject* o) { return o ? o->Path() : "none"; }

std::string ShowNumber(double v) {
    char text[32];
    // Six significant digits: 1234567 becomes 1.23457e+06. Meant for messages, not for values to
    // be read back.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// `out` needs room for maxCount floats. Entries beyond the list's length are left alone, so with 3
// or 4 allowed and three given, out[3] keeps the caller's value.
std::string LoadFloats(float* out, int minCount, int maxCount, const Value& v) {
    std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " or " +
                                                                             std::to_string(maxCount);
    if (!v.IsArray()) return "expected a list of " + want + " numbers, found " + v.KindName();
    int n = static_cast<int>(v.items().size());
    if (n < minCount || n > maxCount)
        return "expected " + want + " numbers, found " + std::to_string(n);
    for (int i = 0; i < n; ++i) {
        if (!v.items()[i].IsNumber()) return "entry " + std::to_string(i) + " is not a number";
        if (!FitsFloat(v.items()[i].AsNumber()))
            return "entry " + std::to_string(i) + ": " + ShowNumber(v.items()[i].AsNumber()) + " is beyond a float";
        // Written as the loop goes: an error at entry 2 leaves entries 0 and 1 already
        // overwritten.
        out[i] = static_cast<float>(v.items()[i].AsNumber());
    }
    return {};
}

std::string LoadObjectRef(GameObject*& out, const Value& v, LoadContext& ctx) {
    out = nullptr;
    std::string err;
    // Null is a valid way to say "no object": it succeeds and leaves the reference empty.
    if (v.IsNull()) return {};
    if (v.IsString()) {
        out = ctx.ResolvePath(v.AsString(), err);
        return err;
    }
    if (v.IsObject()) {
        if (const Value* p = v.Find("prefab"); p && p->IsString()) {
            out = ctx.ResolvePrefab(p->AsString(), err);
            return err;
        }
    }
    return std::string("expected an object path or {\"prefab\": name}, found ") + v.KindName();
}

namespace {

std::string LoadArg(Arg& arg, const Value& v, LoadContext& ctx) {
    switch (v.kind()) {
        case Value::Kind::Bool: arg = Arg::Bool(v.AsBool()); return {};
        case Value::Kind::Number:
            // The range is checked before the cast, since converting a number that does not fit an
            // int is undefined.
            if (v.IsInteger() && !FitsInt(v.AsNumber())) return "the integer argument is out of range";
            arg = v.IsInteger() ? Arg::Int(static_cast<int>(v.AsNumber())) : Arg::Float(static_cast<float>(v.AsNumber()));
            return {};
        case Value::Kind::String: arg = Arg::String(v.AsString()); return {};
        case Value::Kind::Object: {
            const Value* p = v.Find("object");
            // A plain string is already taken as a string argument, so an object needs this
            // wrapper to be told apart.
            if (!p || !p->IsString()) return "an object argument is written {\"object\": path}";
            std::string err;
            GameObject* o = ctx.ResolvePath(p->AsString(), err);
            if (!err.empty()) return err;
            arg = Arg::ObjectRef(o);
            return {};
        }
        default: return std::string("an argument cannot be ") + v.KindName();
    }
}

std::string LoadBinding(EventBinding& b, const Value& v, LoadContext& ctx) {
    if (!v.IsObject()) return std::string("a binding is {target, handler, arg}, found ") + v.KindName();
    // A misspelt key such as "args" is reported here instead of being silently dropped.
    for (auto& [key, val] : v.members())
        if (key != "target" && key != "handler" && key != "arg") return "unknown binding key '" + key + "'";
    const Value* target = v.Find("target");
    const Value* handler = v.Find("handler");
    if (!target || !target->IsString()) return "a binding needs a \"target\" path";
    if (!handler || !handler->IsString()) return "a binding needs a \"handler\" name";
    std::string err;
    GameObject* o = ctx.ResolvePath(target->AsString(), err);
    if (!err.empty()) return err;
    b.target = o;
    b.targetPath = target->AsString();
    b.handler = handler->AsString();
    if (const Value* a = v.Find("arg")) {
        b.hasArg = true;
        err = LoadArg(b.arg, *a, ctx);
        if (!err.empty()) return err;
    }
    // The target must already have its components at this point; a handler on one attached later
    // is reported as unknown.
    for (auto& c : o->components()) {
        const ComponentType* type = o->engine().types().Of(*c);
        if (const HandlerInfo* h = type ? type->FindHandler(b.handler) : nullptr) {
            // Without a fixed argument nothing is compared here, and a mismatch shows up only in
            // CallHandler.
            if (b.hasArg && !ArgConvertible(b.arg, h->arg))
                return "handler " + type->name + "." + b.handler + " takes " + ArgKindName(h->arg) + ", not " +
                       b.arg.Describe();
            return {};
        }
    }
    return "unknown handler '" + b.handler + "' on '" + b.targetPath + "'";
}

}  // namespace

std::string LoadEvent(Event& e, const Value& v, LoadContext& ctx) {
    // Loading replaces the old bindings rather than adding to them, even when it fails.
    e.bindings.clear();
    if (v.IsArray()) {
        for (size_t i = 0; i < v.items().size(); ++i) {
            EventBinding b;
            std::string err = LoadBinding(b, v.items()[i], ctx);
            // Bindings before the failing one stay in the event, so the returned text is the only
            // sign that the list is incomplete.
            if (!err.empty()) return "binding " + std::to_string(i) + ": " + err;
            e.bindings.push_back(std::move(b));
        }
        return {};
    }
    // A single binding may be written without a list; its error then carries no index.
    EventBinding b;
    std::string err = LoadBinding(b, v, ctx);
    if (err.empty()) e.bindings.push_back(std::move(b));
    return err;
}

void RemapEvent(Event& e, const RemapTable& table) {
    for (auto& b : e.bindings) {
        // A target missing from the table keeps its old reference. The cast relies on the table
        // pairing a game object with another game object.
        if (Object* o = table.Find(b.target.Id())) b.target = static_cast<GameObject*>(o);
        // Only an object argument holds a handle; the other kinds are plain values and need no
        // remapping.
        if (b.arg.kind == Arg::Kind::Object)
            if (Object* o = table.Find(b.arg.object.Id())) b.arg.object = static_cast<GameObject*>(o);
    }
}

}  // namespace engine
