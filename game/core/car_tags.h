#pragma once
// The tags a built car carries: the car builder writes them, the levels, volumes and the
// garage look for them.
namespace game {

inline constexpr const char* kPlayerTag = "Player";  // the root of the player's car
inline constexpr const char* kRacerTag = "Racer";    // the root of an opponent's car
inline constexpr const char* kBodyTag = "Body";      // painted body parts (their colliders too)
inline constexpr const char* kGlassTag = "Glass";    // tinted windows
inline constexpr const char* kShadowTag = "Shadow";  // the shadow under the car

}  // namespace game
