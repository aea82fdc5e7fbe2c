#pragma once
// A scenario script, parsed: one command per line, in the language the runner documents
// (README, "Scenario scripts"). Parsing checks every line before anything runs.
#include <string>
#include <vector>

namespace app {

struct Token {
    std::string text;
    bool quoted = false;
};

struct Verb;

struct Command {
    const Verb* what = nullptr;  // the verb's entry in the language's table
    int line = 0;
    std::string source;        // the line as written, for messages
    std::string verb;          // run, until, click, set, tap, drive, autopilot, call, ad, expect, print, screenshot
    std::string kind;          // the second word where it chooses a form: "scene", "store", "steer"...
    bool negated = false;      // expect not ...
    std::vector<Token> args;   // the remaining words
    float within = 60;         // until ... within SECONDS
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// False with "FILE:LINE: what is wrong" in `error`.
bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error);
bool LoadScript(const std::string& path, Script& out, std::string& error);

bool ParseNumber(const std::string& text, double& out);
bool ParseBool(const std::string& text, bool& out);

}  // namespace app
