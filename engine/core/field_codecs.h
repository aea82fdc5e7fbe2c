/*
 * Converts field values between scene data, text and copied hierarchies, with one FieldCodec
 * specialization per kind of field. Load returns an empty string on success and otherwise a
 * message saying what was wrong. Remap runs on the copy's fields after a hierarchy has been
 * duplicated; for plain values it does nothing, while references, events and lists look up what
 * their targets became. The list codec delegates to the codec of its element, so lists work for
 * any kind that has one.
 */
#pragma once
// How each kind of field is read from scene data, shown as text and re-pointed after a copy.
// Included by reflection.h.
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

std::string ShowFloat(double v);  // shortest text that reads back to the same float
// Both limits are exact as doubles, and NaN fails the comparison.
inline bool FitsInt(double v) { return v >= -2147483648.0 && v <= 2147483647.0; }
// A number as written in a file, even one beyond float range (six significant digits).
std::string ShowNumber(double v);
// Beyond this a float field would hold infinity.
inline bool FitsFloat(double v) { return v >= -3.4028234663852886e38 && v <= 3.4028234663852886e38; }
std::string LoadEvent(Event& e, const Value& v, LoadContext& ctx);
std::string LoadObjectRef(GameObject*& out, const Value& v, LoadContext& ctx);
std::string ShowObject(const GameObject* o);
void RemapEvent(Event& e, const RemapTable& table);

template <>
struct FieldCodec<bool> {
    static const char* KindName() { return "bool"; }
    static std::string Load(bool& m, const Value& v, LoadContext&) {
        if (!v.IsBool()) return std::string("expected a boolean, found ") + v.KindName();
        m = v.AsBool();
        return {};
    }
    static std::string Show(bool m) { return m ? "true" : "false"; }
    static void Remap(bool&, const RemapTable&) {}
};

template <>
struct FieldCodec<int> {
    static const char* KindName() { return "int"; }
    static std::string Load(int& m, const Value& v, LoadContext&) {
        if (!v.IsInteger()) return std::string("expected an integer, found ") + v.KindName();
        // Must come before the cast, since converting a double outside int's range is undefined.
        // 2147483647 is accepted and 2147483648 is refused.
        if (!FitsInt(v.AsNumber())) return "the integer " + ShowFloat(v.AsNumber()) + " is out of range";
        m = static_cast<int>(v.AsNumber());
        return {};
    }
    static std::string Show(int m) { return std::to_string(m); }
    static void Remap(int&, const RemapTable&) {}
};

template <>
struct FieldCodec<float> {
    static const char* KindName() { return "float"; }
    static std::string Load(float& m, const Value& v, LoadContext&) {
        if (!v.IsNumber()) return std::string("expected a number, found ") + v.KindName();
        // A value such as 1e39 is reported here instead of being stored.
        if (!FitsFloat(v.AsNumber())) return "the number " + ShowNumber(v.AsNumber()) + " is beyond a float";
        m = static_cast<float>(v.AsNumber());
        return {};
    }
    static std::string Show(float m) { return ShowFloat(m); }
    static void Remap(float&, const RemapTable&) {}
};

template <>
struct FieldCodec<std::string> {
    static const char* KindName() { return "string"; }
    static std::string Load(std::string& m, const Value& v, LoadContext&) {
        if (!v.IsString()) return std::string("expected a string, found ") + v.KindName();
        m = v.AsString();
        return {};
    }
    static std::string Show(const std::string& m) { return m; }
    static void Remap(std::string&, const RemapTable&) {}
};

std::string LoadFloats(float* out, int minCount, int maxCount, const Value& v);

template <>
struct FieldCodec<Vec3> {
    static const char* KindName() { return "vector [x, y, z]"; }
    // Hands over the address of x as the start of three floats, so x, y and z must stay adjacent
    // and in this order.
    static std::string Load(Vec3& m, const Value& v, LoadContext&) { return LoadFloats(&m.x, 3, 3, v); }
    static std::string Show(Vec3 m) { return ShowFloat(m.x) + " " + ShowFloat(m.y) + " " + ShowFloat(m.z); }
    static void Remap(Vec3&, const RemapTable&) {}
};

template <>
struct FieldCodec<Color> {
    static const char* KindName() { return "colour [r, g, b] or [r, g, b, a], 0 to 1"; }
    static std::string Load(Color& m, const Value& v, LoadContext&) {
        // Set first, so that a list of three numbers gives an opaque colour. It is overwritten
        // even when the load then fails.
        m.a = 1;
        return LoadFloats(&m.r, 3, 4, v);
    }
    static std::string Show(Color m) {
        return ShowFloat(m.r) + " " + ShowFloat(m.g) + " " + ShowFloat(m.b) + " " + ShowFloat(m.a);
    }
    static void Remap(Color&, const RemapTable&) {}
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static const char* KindName() { return "object (path, or {\"prefab\": name})"; }
    static std::string Load(Ref<GameObject>& m, const Value& v, LoadContext& ctx) {
        GameObject* o = nullptr;
        std::string err = LoadObjectRef(o, v, ctx);
        // Assigned on failure as well, so the old target is not kept.
        m = o;
        return err;
    }
    static std::string Show(const Ref<GameObject>& m) { return ShowObject(m.Get()); }
    static void Remap(Ref<GameObject>& m, const RemapTable& table) {
        // A target outside the copied hierarchy is not in the table, and the reference keeps
        // pointing at it.
        if (Object* o = table.Find(m.Id())) m = static_cast<GameObject*>(o);
    }
};

// Covers a reference to any class derived from Component. The data names the object, and the
// component is looked up on it by type.
template <class C>
    requires std::is_base_of_v<Component, C>
struct FieldCodec<Ref<C>> {
    static const char* KindName() { return "component (path of the object that carries it)"; }
    static std::string Load(Ref<C>& m, const Value& v, LoadContext& ctx) {
        GameObject* o = nullptr;
        std::string err = LoadObjectRef(o, v, ctx);
        // A path that cannot be resolved leaves the field as it was. Past this point it is emptied
        // first, so a missing component gives an error and an empty reference.
        if (!err.empty()) return err;
        m = nullptr;
        // No object and no error means the data asked for an empty reference, which is valid.
        if (!o) return {};
        C* c = o->GetComponent<C>();
        if (!c) return "object '" + o->Path() + "' has no component of the kind this field needs";
        m = c;
        return {};
    }
    static std::string Show(const Ref<C>& m) { return m ? ShowObject(m->gameObject()) : "none"; }
    static void Remap(Ref<C>& m, const RemapTable& table) {
        // The cast is unchecked: it relies on the table pairing a component's Id with a copy of
        // the same class, as Engine::Copy records it.
        if (Object* o = table.Find(m.Id())) m = static_cast<C*>(o);
    }
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static std::string KindName() { return std::string("list of ") + FieldCodec<M>::KindName(); }
    static std::string Load(std::vector<M>& m, const Value& v, LoadContext& ctx) {
        if (!v.IsArray()) return std::string("expected a list, found ") + v.KindName();
        // Entries are loaded into a separate list, so one bad entry leaves the field's old
        // contents whole.
        std::vector<M> out(v.items().size());
        for (size_t i = 0; i < out.size(); ++i) {
            std::string err = FieldCodec<M>::Load(out[i], v.items()[i], ctx);
            // Entries count from 0, and nested lists chain their prefixes, as in "entry 1: entry
            // 0: expected a number".
            if (!err.empty()) return "entry " + std::to_string(i) + ": " + err;
        }
        m = std::move(out);
        return {};
    }
    static std::string Show(const std::vector<M>& m) {
        std::string s = "[";
        for (size_t i = 0; i < m.size(); ++i) s += (i ? ", " : "") + FieldCodec<M>::Show(m[i]);
        return s + "]";
    }
    static void Remap(std::vector<M>& m, const RemapTable& table) {
        // Each element is re-pointed by its own codec, so a list of references may mix targets
        // inside and outside the copy.
        for (auto& e : m) FieldCodec<M>::Remap(e, table);
    }
};

template <>
struct FieldCodec<Event> {
    static const char* KindName() { return "event ({target, handler, arg} or a list of them)"; }
    static std::string Load(Event& m, const Value& v, LoadContext& ctx) { return LoadEvent(m, v, ctx); }
    // Shows only how many bindings there are, not their targets or handlers.
    static std::string Show(const Event& m) { return std::to_string(m.bindings.size()) + " binding(s)"; }
    static void Remap(Event& m, const RemapTable& table) { RemapEvent(m, table); }
};

}  // namespace engine
