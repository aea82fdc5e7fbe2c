#pragma once
// Casts its material's colour straight down onto the ground as a soft-edged patch of light
// (the underglow under a car). Switching the component off puts the light out.
#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace engine {

class Projector : public Component {
public:
    Ref<Material> material;   // its colour is the light's; none: no light
    float width = 2.2f;       // patch across the car, metres
    float length = 4.6f;      // patch along the car, metres
    float intensity = 1.5f;
    float range = 3;          // farthest ground below the projector that still lights up

    // The light's colour, black when there is no material.
    Color color() const;
    static void Describe(Schema<Projector>& s);
};

}  // namespace engine
