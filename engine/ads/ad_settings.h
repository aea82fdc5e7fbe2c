#pragma once
// The deployment's advertising settings: the application key (70 lowercase letters) and the
// rewarded-video zone (24 lowercase hexadecimal digits). They live in a file that each
// deployment edits, never in the program.
#include <string>

namespace engine {

struct AdSettings {
    std::string applicationKey;
    std::string zoneId;
    bool valid = false;
    std::string problem;  // why they are not valid, for the log and the request errors
};

bool IsApplicationKey(const std::string& key);
bool IsZoneId(const std::string& zone);

// Reads {"applicationKey": ..., "zoneId": ...}; a missing, malformed or out-of-form file
// gives settings that are not valid, with the reason.
AdSettings LoadAdSettings(const std::string& path);

}  // namespace engine
