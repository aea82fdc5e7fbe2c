#include "engine/data/json.h"

#include <nlohmann/json.hpp>

#include "engine/core/platform.h"

namespace engine {

namespace {

template <class Json>
Value Convert(const Json& j) {
    using Kind = typename Json::value_t;
    switch (j.type()) {
        case Kind::boolean: return Value::Bool(j.template get<bool>());
        case Kind::number_integer:
        case Kind::number_unsigned: return Value::Number(j.template get<double>(), true);
        case Kind::number_float: return Value::Number(j.template get<double>(), false);
        case Kind::string: return Value::String(j.template get<std::string>());
        case Kind::array: {
            Value v = Value::Array();
            for (auto& item : j) v.Push(Convert(item));
            return v;
        }
        case Kind::object: {
            Value v = Value::Object();
            for (auto it = j.begin(); it != j.end(); ++it) v.Set(it.key(), Convert(it.value()));
            return v;
        }
        default: return Value();
    }
}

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

}  // namespace

bool ParseJson(const std::string& text, Value& out, std::string& error) {
    try {
        // Keys keep their file order: scene order is file order.
        out = Convert(nlohmann::ordered_json::parse(text));
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's text reads "[json.exception...] parse error at line L, column C: what".
        std::string what = e.what();
        size_t column = what.find("column ");
        size_t cut = column == std::string::npos ? std::string::npos : what.find(": ", column);
        error = Where(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
                (cut == std::string::npos ? what : what.substr(cut + 2));
        return false;
    }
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
