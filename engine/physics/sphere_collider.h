/*
 * A collider that reports a ball, with its radius given for all three axes.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape Shape() const override { return {ColliderShape::Kind::Sphere, {radius, radius, radius}}; }
    static void Describe(Schema<SphereCollider>& s);
};

}  // namespace engine
