/*
 * Loads the advertising settings from a JSON file and checks the form of both values before
 * accepting them. Each failure goes through Invalid, so the caller gets a reason and no partly
 * filled settings.
 */
#include "engine/ads/ad_settings.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/json.h"

namespace engine {

namespace {

// The length is compared first, so a string of the wrong size is refused before a character is
// examined.
bool AllOf(const std::string& s, size_t length, bool (*ok)(char)) {
    return s.size() == length && std::all_of(s.begin(), s.end(), ok);
}

// Leaves valid at its default of false and both identifiers empty.
AdSettings Invalid(std::string problem) {
    AdSettings s;
    s.problem = std::move(problem);
    return s;
}

}  // namespace

bool IsApplicationKey(const std::string& key) {
    return AllOf(key, 70, [](char c) { return c >= 'a' && c <= 'z'; });
}

bool IsZoneId(const std::string& zone) {
    return AllOf(zone, 24, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

AdSettings LoadAdSettings(const std::string& path) {
    std::error_code ec;
    // Given an error code, exists returns false instead of throwing when the path cannot be
    // examined.
    if (!std::filesystem::exists(path, ec)) return Invalid(path + ": no advertising settings file");
    Value doc;
    std::string error;
    if (!LoadJsonFile(path, doc, error)) return Invalid(error);
    if (!doc.IsObject()) return Invalid(path + ": the advertising settings must be an object");
    const Value* key = doc.Find("applicationKey");
    const Value* zone = doc.Find("zoneId");
    if (!key || !key->IsString() || !IsApplicationKey(key->AsString()))
        return Invalid(path + ": \"applicationKey\" must be 70 lowercase letters");
    if (!zone || !zone->IsString() || !IsZoneId(zone->AsString()))
        return Invalid(path + ": \"zoneId\" must be 24 lowercase hexadecimal digits");
    AdSettings s;
    s.applicationKey = key->AsString();
    s.zoneId = zone->AsString();
    s.valid = true;
    return s;
}

}  // namespace engine
