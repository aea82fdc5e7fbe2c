#pragma once
// Collision layers: an object's layer (GameObject::layer) decides which other layers its
// colliders meet (PhysicsWorld::SetLayersCollide) and which rays see it.
#include <cstdint>

namespace engine::layer {

inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;  // never hit by rays that use the default mask
inline constexpr int kVehicle = 8;        // car bodies: the player's, opponents, traffic
inline constexpr int kSensor = 9;         // a car's own detection volume; meets only vehicles
inline constexpr int kCount = 32;

constexpr uint32_t Mask(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
inline constexpr uint32_t kAll = 0xffffffffu;
inline constexpr uint32_t kDefaultRaycastMask = kAll & ~Mask(kIgnoreRaycast) & ~Mask(kSensor);

}  // namespace engine::layer
