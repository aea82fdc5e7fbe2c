/*
 * Turns script text into commands, one per line. Tokenize splits a line into words, then
 * ParseScript finds the verb, picks its form, takes off a trailing "within", counts the words and
 * runs the verb's own check. The first bad line stops the work with file and line number, so
 * mistakes of form show up before the script is played. ParseNumber and ParseBool are also what
 * the steps use in play, which keeps both sides agreed on what a value is.
 */
#include "app/headless/scenario_script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "app/headless/scenario_verbs.h"
#include "engine/core/platform.h"

namespace app {

namespace {

// Blanks separate words and '#' starts a comment, but just where a word could begin: a#b is one
// word. Counting '\r' as a blank lets files with Windows line ends read the same.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The quoted mark lets the parser tell a string from a keyword of the same spelling.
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

}  // namespace

// The entire text must be a number: "1e3" is 1000, "12px" is refused, and so is "1e999", which
// overflows to infinity. `out` may be changed even when the result is false.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // "nan" and "inf" read as numbers to strtod; no command means either.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Spellings are matched in lower case, and `out` is left alone when none fits.
bool ParseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "yes" || text == "on") return out = true, true;
    if (text == "false" || text == "no" || text == "off") return out = false, true;
    return false;
}

// On failure `out` still holds the commands before the bad line, so use it just when the result is
// true.
bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error) {
    out.file = file;
    out.commands.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the numbers match those in an editor.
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
        c.what = tokens[0].quoted ? nullptr : FindVerb(c.verb);
        if (!c.what) return fail("unknown command '" + c.verb + "'");
        size_t next = 1;
        if (c.verb == "expect" && next < tokens.size() && tokens[next].text == "not" && !tokens[next].quoted) {
            c.negated = true;
            ++next;
        }
        const VerbForm* form = nullptr;
        // A single form without a kind means no second word: "run 2" has the argument "2", while
        // "until scene Menu" has the kind "scene" and the argument "Menu".
        if (c.what->forms.size() == 1 && c.what->forms[0].kind.empty()) {
            form = &c.what->forms[0];
        } else {
            if (next >= tokens.size()) return fail(c.verb + " needs more words");
            c.kind = tokens[next++].text;
            for (const VerbForm& f : c.what->forms)
                if (f.kind == c.kind) form = &f;
            if (!form) return fail("unknown form '" + c.verb + " " + c.kind + "'");
        }
        c.args.assign(tokens.begin() + static_cast<long>(next), tokens.end());
        // Taken off before the words are counted, so the forms need not allow for it: "until
        // active Door within 5" leaves the one argument "Door".
        if (c.verb == "until" && c.args.size() >= 2 && c.args[c.args.size() - 2].text == "within" &&
            !c.args[c.args.size() - 2].quoted) {
            double limit;
            if (!ParseNumber(c.args.back().text, limit) || limit <= 0 || limit > kLongestWait)
                return fail("within takes a number of seconds up to " + std::to_string(static_cast<long>(kLongestWait)));
            c.within = static_cast<float>(limit);
            c.args.resize(c.args.size() - 2);
        }
        // The count comes before the check because checks and steps index `args` without looking
        // at its size.
        int n = static_cast<int>(c.args.size());
        if (n < form->min || n > form->max)
            return fail("wrong number of words for '" + c.verb + (c.kind.empty() ? "" : " " + c.kind) + "'");
        if (c.what->check)
            if (std::string wrong = c.what->check(c); !wrong.empty()) return fail(wrong);
        out.commands.push_back(std::move(c));
    }
    return true;
}

bool LoadScript(const std::string& path, Script& out, std::string& error) {
    std::string text;
    return engine::ReadTextFile(path, text, error) && ParseScript(text, path, out, error);
}

}  // namespace app
