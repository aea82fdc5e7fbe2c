#pragma once
// What a car shows of its driving: smoke from tyres that slip, marks on the ground where
// they skid, brake lights while braking and a flame from the exhausts while the nitro
// burns. It reads the VehicleController on its object after each frame's physics, and
// writes into the scene's shared Smoke and GroundMarks pools.
#include <array>

#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

class Smoke;
class GroundMarks;

class VehicleEffects : public Component {
public:
    Ref<Material> brakeLights;       // its emission lights up while braking
    Color brakeGlow{1.6f, 0.08f, 0.05f, 1};
    std::vector<Ref<GameObject>> nitroFlames;  // shown while the nitro burns
    float slipForSmoke = 0.22f;      // sideways skid (rad) or wheelspin beyond which tyres smoke
    float slipForMarks = 0.28f;      // and beyond which they mark the ground
    float smokePerSecond = 28;       // puffs from one wheel at full slip
    float tyreWidth = 0.22f;

    // Read-outs.
    bool braking = false;
    bool boosting = false;
    int smokingWheels = 0;

    void Start() override;
    void LateUpdate() override;
    static void Describe(Schema<VehicleEffects>& s);

private:
    struct Track {
        bool laying = false;
        Vec3 left, right, last;
    };
    float Slip(const WheelCollider& w) const;
    void Wheel(size_t i, WheelCollider& w, Vec3 carVelocity, float dt);
    void Lights();
    void Flames();

    Ref<VehicleController> car_;
    Ref<Smoke> smoke_;
    Ref<GroundMarks> marks_;
    std::array<Track, 4> tracks_{};
    std::array<float, 4> owed_{};  // puffs due but not yet emitted
    Color restingGlow_{0, 0, 0, 1};
    bool glowKnown_ = false;
    uint32_t seed_ = 1;
};

}  // namespace engine
