#pragma once
// Ray casts against the Bullet world: the broadphase finds candidates, boxes and balls are
// tested exactly in closed form, triangle meshes through their tree, anything else through
// Bullet. Internal to engine/physics.
#include "engine/physics/bullet_convert.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

bool CastRay(btCollisionWorld& world, Vec3 origin, Vec3 direction, float maxDistance, const RaycastQuery& query,
             RaycastHit& hit);

}  // namespace engine
