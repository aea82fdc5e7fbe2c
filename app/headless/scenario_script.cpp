#include "app/headless/scenario_script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/platform.h"

namespace app {

namespace {

bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        error = "only \\\" and \\\\ may follow a backslash";
                        return false;
                    }
                    t.text += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += d;
                }
            }
            if (!closed) {
                error = "a string is not closed";
                return false;
            }
            out.push_back(std::move(t));
        } else {
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            out.push_back({line.substr(start, i - start), false});
        }
    }
    return true;
}

// How many words each form takes after its verb and kind: {min, max}.
struct Form {
    int min, max;
};
const std::map<std::string, std::map<std::string, Form>> kForms = {
    {"run", {{"", {1, 1}}}},
    {"until", {{"scene", {1, 1}}, {"active", {1, 1}}, {"field", {2, 2}}}},
    {"click", {{"", {1, 1}}}},
    {"set", {{"", {2, 4}}}},
    {"tap", {{"", {1, 1}}}},
    {"drive", {{"steer", {1, 1}}, {"throttle", {1, 1}}, {"brake", {1, 1}}, {"handbrake", {1, 1}}, {"nitro", {1, 1}}}},
    {"autopilot", {{"", {1, 1}}}},
    {"call", {{"", {1, 2}}}},
    {"ad", {{"next", {1, 1}}}},
    {"expect",
     {{"scene", {1, 1}}, {"store", {3, 3}}, {"missing", {1, 1}}, {"active", {2, 2}}, {"text", {2, 2}},
      {"field", {2, 2}}, {"timescale", {1, 1}}, {"screen", {2, 2}}, {"log", {1, 1}}, {"value", {2, 4}}}},
    {"print", {{"store", {0, 0}}, {"scene", {0, 0}}, {"log", {0, 0}}}},
    {"screenshot", {{"", {1, 1}}}},
};

bool CheckArgs(Command& c, std::string& error) {
    auto number = [&](size_t i, const char* what) {
        double v = 0;
        if (i < c.args.size() && ParseNumber(c.args[i].text, v)) return true;
        error = std::string(what) + " must be a number";
        return false;
    };
    auto boolean = [&](size_t i, const char* what) {
        bool b = false;
        if (i < c.args.size() && ParseBool(c.args[i].text, b)) return true;
        error = std::string(what) + " must be on/off, yes/no or true/false";
        return false;
    };
    if (c.verb == "run") return number(0, "the time");
    if (c.verb == "drive") {
        if (!number(0, "the input")) return false;
        double v = 0;
        ParseNumber(c.args[0].text, v);
        double lo = c.kind == "steer" ? -1 : 0;
        if (v < lo || v > 1) {
            error = c.kind == "steer" ? "steering goes from -1 to 1" : "this input goes from 0 to 1";
            return false;
        }
        return true;
    }
    if (c.verb == "autopilot") return boolean(0, "autopilot");
    if (c.verb == "ad") {
        static const std::set<std::string> outcomes = {"rewarded", "closed", "error", "request-error"};
        if (outcomes.count(c.args[0].text)) return true;
        error = "an ad ends rewarded, closed, error or request-error";
        return false;
    }
    if (c.verb == "call" || (c.verb == "expect" && c.kind == "field") || (c.verb == "until" && c.kind == "field")) {
        if (c.args[0].text.find('.') == std::string::npos) {
            error = "write Type.Member";
            return false;
        }
        return true;
    }
    if (c.verb == "expect") {
        if (c.kind == "store") {
            static const std::set<std::string> kinds = {"int", "float", "text"};
            if (!kinds.count(c.args[0].text)) {
                error = "a stored value is int, float or text";
                return false;
            }
            if (c.args[0].text != "text") return number(2, "the value");
            return true;
        }
        if (c.kind == "active") return boolean(1, "the state");
        if (c.kind == "timescale") return number(0, "the time scale");
        if (c.kind == "screen") return number(0, "the width") && number(1, "the height");
    }
    return true;
}

}  // namespace

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // "nan" and "inf" read as numbers to strtod; no command means either.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

bool ParseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "yes" || text == "on") return out = true, true;
    if (text == "false" || text == "no" || text == "off") return out = false, true;
    return false;
}

bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error) {
    out.file = file;
    out.commands.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto fail = [&](const std::string& what) {
            error = file + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        std::vector<Token> tokens;
        std::string why;
        if (!Tokenize(line, tokens, why)) return fail(why);
        if (tokens.empty()) continue;
        Command c;
        c.line = number;
        c.source = line;
        c.verb = tokens[0].text;
        auto forms = kForms.find(c.verb);
        if (tokens[0].quoted || forms == kForms.end()) return fail("unknown command '" + c.verb + "'");
        size_t next = 1;
        if (c.verb == "expect" && next < tokens.size() && tokens[next].text == "not" && !tokens[next].quoted) {
            c.negated = true;
            ++next;
        }
        Form form{};
        if (forms->second.count("")) {
            form = forms->second.at("");
        } else {
            if (next >= tokens.size()) return fail(c.verb + " needs more words");
            c.kind = tokens[next++].text;
            auto f = forms->second.find(c.kind);
            if (f == forms->second.end()) return fail("unknown form '" + c.verb + " " + c.kind + "'");
            form = f->second;
        }
        c.args.assign(tokens.begin() + static_cast<long>(next), tokens.end());
        if (c.verb == "until" && c.args.size() >= 2 && c.args[c.args.size() - 2].text == "within" &&
            !c.args[c.args.size() - 2].quoted) {
            double limit;
            if (!ParseNumber(c.args.back().text, limit) || limit <= 0) return fail("within takes a number of seconds");
            c.within = static_cast<float>(limit);
            c.args.resize(c.args.size() - 2);
        }
        int n = static_cast<int>(c.args.size());
        if (n < form.min || n > form.max) return fail("wrong number of words for '" + c.verb + (c.kind.empty() ? "" : " " + c.kind) + "'");
        if (!CheckArgs(c, why)) return fail(why);
        out.commands.push_back(std::move(c));
    }
    return true;
}

bool LoadScript(const std::string& path, Script& out, std::string& error) {
    std::string text;
    return engine::ReadTextFile(path, text, error) && ParseScript(text, path, out, error);
}

}  // namespace app
