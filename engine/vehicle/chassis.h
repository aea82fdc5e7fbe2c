#pragma once
// Leans the car's visible body: it rolls out of bends and pitches under acceleration and
// braking, following the RigidBody above it. Cars are built with it switched off; the level
// switches it on once the car is placed.
#include "engine/core/reflection.h"

namespace engine {

class RigidBody;

class Chassis : public Component {
public:
    float rollPerG = 3;    // degrees of lean per g of cornering
    float pitchPerG = 2;   // degrees per g of acceleration or braking
    float maxAngle = 6;    // degrees, either way
    float stiffness = 8;   // how quickly it follows, per second

    float roll = 0;   // degrees now, > 0 leaning left
    float pitch = 0;  // degrees now, > 0 nose down

    void Start() override;
    void Update() override;
    static void Describe(Schema<Chassis>& s);

private:
    Ref<RigidBody> body_;
    Vec3 lastVelocity_;
    Quat rest_;
    bool measured_ = false;
};

}  // namespace engine
