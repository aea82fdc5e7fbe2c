#include "engine/data/json.h"

#include <nlohmann/json.hpp>

#include <unordered_set>

#include "engine/core/platform.h"

namespace engine {

namespace {

std::string Where(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the Value tree straight from the parser's events, with an explicit stack: no
// recursion however deep the document, a refusal (not an exception) for a number that no
// double holds, and a key given twice in one object refused, since the second would
// silently win over the first.
class TreeBuilder {
public:
    using Json = nlohmann::json;

    explicit TreeBuilder(const std::string& text) : text_(text) {}

    bool null() { return Add(Value()); }
    bool boolean(bool b) { return Add(Value::Bool(b)); }
    bool number_integer(Json::number_integer_t n) { return Add(Value::Number(static_cast<double>(n), true)); }
    bool number_unsigned(Json::number_unsigned_t n) { return Add(Value::Number(static_cast<double>(n), true)); }
    bool number_float(Json::number_float_t n, const Json::string_t&) { return Add(Value::Number(n, false)); }
    bool string(Json::string_t& s) { return Add(Value::String(std::move(s))); }
    bool binary(Json::binary_t&) { return Refuse("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(Value::Object()); }
    bool start_array(std::size_t) { return Open(Value::Array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        Frame& top = open_.back();
        if (!top.keys.insert(k).second) return Refuse("the key \"" + k + "\" appears twice", false);
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        size_t at = position > 0 ? position - 1 : 0;
        if (e.id == 406) {
            what = "the number " + token + " is beyond what a number can hold";
            at = position >= token.size() ? position - token.size() : 0;
        } else {
            // The parser's text reads "[json.exception...] parse error at line L, column C: what".
            size_t column = what.find("column ");
            size_t cut = column == std::string::npos ? std::string::npos : what.find(": ", column);
            if (cut != std::string::npos) what = what.substr(cut + 2);
        }
        error_ = Where(text_, at) + ": " + what;
        return false;
    }

    Value& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    struct Frame {
        Value value;
        std::string key;
        std::unordered_set<std::string> keys;
    };

    bool Open(Value container) {
        if (open_.size() >= kMaxJsonDepth)
            return Refuse("nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
        open_.push_back({std::move(container), {}, {}});
        return true;
    }
    bool Close() {
        Value done = std::move(open_.back().value);
        open_.pop_back();
        return Add(std::move(done));
    }
    bool Add(Value v) {
        if (open_.empty()) {
            root_ = std::move(v);
        } else if (Frame& top = open_.back(); top.value.IsArray()) {
            top.value.Push(std::move(v));
        } else {
            top.value.Set(top.key, std::move(v));
        }
        return true;
    }
    // Names the place as a path of keys and indices, e.g. "/objects/2/name": the open
    // containers, and within the innermost one the entry being read when `entry` is set.
    bool Refuse(const std::string& what, bool entry = true) {
        std::string path;
        for (size_t i = 0; i < open_.size(); ++i) {
            const Frame& f = open_[i];
            if (i + 1 == open_.size() && !entry) break;
            path += "/" + (f.value.IsArray() ? std::to_string(f.value.items().size()) : f.key);
        }
        error_ = "at " + (path.empty() ? std::string("the top") : path) + ": " + what;
        return false;
    }

    const std::string& text_;
    std::vector<Frame> open_;
    Value root_;
    std::string error_;
};

}  // namespace

bool ParseJson(const std::string& text, Value& out, std::string& error) {
    TreeBuilder builder(text);
    // Keys keep their file order: scene order is file order.
    if (!nlohmann::json::sax_parse(text, &builder)) {
        error = builder.error();
        return false;
    }
    out = std::move(builder.root());
    return true;
}

bool LoadJsonFile(const std::string& path, Value& out, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text, error)) return false;
    if (!ParseJson(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace engine
