/*
 * Stores a value as a kind tag beside one member per payload type, with lists and objects holding
 * their children by value, so copying a Value copies the whole tree below it. The factories set
 * the tag; containers start empty and grow through Push or Set.
 */
#pragma once
// A neutral tree of data values (what a JSON document holds), so that code outside the
// data loader never sees the parser's types.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Value {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Value() = default;
    static Value Bool(bool b) { Value v; v.kind_ = Kind::Bool; v.bool_ = b; return v; }
    // Integers are held as doubles as well, so beyond 2^53 neighbouring ones can merge; `integer`
    // only records what the caller says.
    static Value Number(double n, bool integer) {
        Value v; v.kind_ = Kind::Number; v.number_ = n; v.integer_ = integer; return v;
    }
    static Value String(std::string s) { Value v; v.kind_ = Kind::String; v.string_ = std::move(s); return v; }
    static Value Array() { Value v; v.kind_ = Kind::Array; return v; }
    static Value Object() { Value v; v.kind_ = Kind::Object; return v; }

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsInteger() const { return kind_ == Kind::Number && integer_; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // These accessors do not check the kind. On a mismatch they give the member's default, so
    // AsNumber() on a string is 0; test the kind first.
    bool AsBool() const { return bool_; }
    double AsNumber() const { return number_; }
    const std::string& AsString() const { return string_; }
    const std::vector<Value>& items() const { return items_; }
    const std::vector<std::pair<std::string, Value>>& members() const { return members_; }
    // Searches linearly and returns null when the key is missing. The pointer aims into this
    // value's own storage, so a later Set can invalidate it.
    const Value* Find(const std::string& key) const {
        for (auto& [k, v] : members_)
            if (k == key) return &v;
        return nullptr;
    }
    void Push(Value v) { items_.push_back(std::move(v)); }
    // Appends without looking for an equal key, which keeps insertion order; Find would return the
    // first of two duplicates.
    void Set(std::string key, Value v) { members_.emplace_back(std::move(key), std::move(v)); }
    const char* KindName() const;

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    bool integer_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Value> items_;
    std::vector<std::pair<std::string, Value>> members_;
};

inline const char* Value::KindName() const {
    switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Number: return integer_ ? "an integer" : "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "a list";
        case Kind::Object: return "an object";
    }
    return "?";
}

}  // namespace engine
