#pragma once
// The tags a built car and a level carry: content writes them, the levels, volumes and the
// garage look for them.
#include <string>

namespace game {

inline constexpr const char* kPlayerTag = "Player";  // the root of the player's car
inline constexpr const char* kRacerTag = "Racer";    // the root of an opponent's car
inline constexpr const char* kBodyTag = "Body";      // painted body parts (their colliders too)
inline constexpr const char* kGlassTag = "Glass";    // tinted windows
inline constexpr const char* kShadowTag = "Shadow";  // the shadow under the car
inline constexpr const char* kPlateTag = "Pelak";    // the player's number plates
inline constexpr const char* kSpoilerMountTag = "Spoiler";    // holds the spoiler models
inline constexpr const char* kWheelModelsTag = "WheelModel";  // holds the wheel models
inline constexpr const char* kStockWheelsTag = "Wheel1";      // the style a car has before any purchase

// The model of wheel style n (from 1) and of spoiler n (from 1).
inline std::string WheelStyleTag(int n) { return "Wheel" + std::to_string(n); }
inline std::string SpoilerTag(int n) { return "Spoiler" + std::to_string(n); }

inline constexpr const char* kLevelTag = "Level";              // the root of a race level
inline constexpr const char* kCarStartTag = "CarInstantiate";  // where a level puts the player's car

}  // namespace game
