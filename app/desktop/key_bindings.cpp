/*
 * Holds the key names for each action, starting from defaults that a JSON settings file can
 * replace action by action. Load checks each entry separately and gathers the complaints into one
 * message, so a single bad name does not cost the player the rest of the file.
 */
#include "app/desktop/key_bindings.h"

#include <cstdlib>
#include <filesystem>

#include "engine/data/json.h"

namespace desktop {

const std::vector<std::string>& KeyBindings::Actions() {
    static const std::vector<std::string> actions = {"Left", "Right", "Throttle", "Brake", "Handbrake", "Nitro", "Pause", "Reset"};
    return actions;
}

KeyBindings::KeyBindings()
    : keys_{{"Left", {"Left", "A"}},       {"Right", {"Right", "D"}},
            {"Throttle", {"Up", "W"}},     {"Brake", {"Down", "S"}},
            {"Handbrake", {"Space"}},      {"Nitro", {"Left Shift", "Right Shift"}},
            {"Pause", {"Escape"}},         {"Reset", {"R"}}} {}

// A variable that is set but empty counts as unset. The empty result makes Load keep the current
// keys.
std::string KeyBindings::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/drift/keys.json";
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/.config/drift/keys.json" : std::string();
}

bool KeyBindings::Load(const std::string& path, bool (*isKnownKey)(const std::string&), std::string& error) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return true;
    engine::Value doc;
    if (!engine::LoadJsonFile(path, doc, error)) return false;
    if (!doc.IsObject()) {
        error = path + ": expected an object of action names to lists of key names";
        return false;
    }
    // Works on a copy of the current keys, so actions the file leaves out keep theirs. The copy
    // also serves as the list of known actions below.
    std::map<std::string, std::vector<std::string>> read = keys_;
    std::string problems;
    for (auto& [action, value] : doc.members()) {
        if (!read.count(action)) {
            problems += (problems.empty() ? "" : "; ") + std::string("unknown action '") + action + "'";
            continue;
        }
        if (!value.IsArray()) {
            problems += (problems.empty() ? "" : "; ") + action + ": expected a list of key names";
            continue;
        }
        std::vector<std::string> keys;
        for (const engine::Value& k : value.items()) {
            if (k.IsString() && isKnownKey(k.AsString()))
                keys.push_back(k.AsString());
            else
                problems += (problems.empty() ? "" : "; ") + action + ": unknown key " +
                            (k.IsString() ? "'" + k.AsString() + "'" : std::string(k.KindName()));
        }
        // A list replaces the action's keys as a whole, but one without a usable key changes
        // nothing, so no action is left without a key.
        if (!keys.empty()) read[action] = keys;
    }
    keys_ = std::move(read);
    // The good entries are already in force here, even when the result is false.
    if (problems.empty()) return true;
    error = path + ": " + problems;
    return false;
}

// An unknown action gives an empty list. A reference to a known action's list should not be kept
// across another Load, which replaces the map.
const std::vector<std::string>& KeyBindings::Keys(const std::string& action) const {
    static const std::vector<std::string> none;
    auto it = keys_.find(action);
    return it == keys_.end() ? none : it->second;
}

}  // namespace desktop
