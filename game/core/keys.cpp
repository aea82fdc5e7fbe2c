/*
 * Builds the car part of store keys from object names and joins it to a suffix.
 */
#include "game/core/keys.h"

namespace game {

std::string CarName(std::string_view objectName) {
    // Only endings are cut: "Car_20(Clone)(Clone)" gives "Car_20".
    constexpr std::string_view clone = "(Clone)";
    while (objectName.ends_with(clone)) objectName.remove_suffix(clone.size());
    return std::string(objectName);
}

std::string CarKey(std::string_view carName, std::string_view suffix) {
    std::string key;
    key.reserve(carName.size() + suffix.size());
    key.append(carName).append(suffix);
    return key;
}

}  // namespace game
