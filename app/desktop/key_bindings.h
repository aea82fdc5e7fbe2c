#pragma once
// Which keys drive which action. Defaults: arrows or WASD to steer, throttle and brake; space
// the handbrake; shift the nitro; Esc pause; R puts the car back on the road. A settings
// file may remap any action:
//     { "Left": ["Left", "A"], "Nitro": ["Left Shift", "N"] }
// with SDL's key names. An action the file leaves out keeps its default keys.
#include <map>
#include <string>
#include <vector>

namespace desktop {

class KeyBindings {
public:
    static const std::vector<std::string>& Actions();  // Left, Right, Throttle, Brake, Handbrake, Nitro, Pause, Reset

    KeyBindings();
    // $XDG_CONFIG_HOME/drift/keys.json, or ~/.config/drift/keys.json; empty without a home.
    static std::string DefaultPath();
    // Reads a settings file over the defaults. A missing file is no error; a broken one
    // keeps every default and says why in `error`; names that `isKnownKey` refuses are
    // skipped and listed in `error` too.
    bool Load(const std::string& path, bool (*isKnownKey)(const std::string&), std::string& error);
    const std::vector<std::string>& Keys(const std::string& action) const;

private:
    std::map<std::string, std::vector<std::string>> keys_;
};

}  // namespace desktop
