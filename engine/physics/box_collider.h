#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // full extent before the object's scale

    ColliderShape Shape() const override { return {ColliderShape::Kind::Box, size}; }
    static void Describe(Schema<BoxCollider>& s);
};

}  // namespace engine
