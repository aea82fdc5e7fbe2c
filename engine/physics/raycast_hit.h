#pragma once
// What a ray cast reports, and what it may ignore.
#include <cstdint>
#include <limits>

#include "engine/core/math.h"
#include "engine/physics/layers.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    RigidBody* rigidbody = nullptr;    // the body the collider moves with, if any
    int surface = -1;                  // the kind of ground hit, when its collider tells
    float grip = 1;                    // how well tyres hold on it (1: dry asphalt)
};

struct RaycastQuery {
    uint32_t layerMask = layer::kDefaultRaycastMask;
    bool hitTriggers = false;
    const RigidBody* ignore = nullptr;  // e.g. the car casting its own wheel rays
};

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

}  // namespace engine
