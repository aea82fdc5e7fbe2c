/*
 * Turns the wheel slip and control values of the car on the same object into visible effects, once
 * per frame after the updates. LateUpdate takes the body's velocity, runs Wheel for each wheel
 * present, then sets the brake lights and flames. Each wheel keeps its own skid track and its own
 * fraction of a puff between frames, while the random seed and the two pools are shared by the
 * wheels. Lights and Flames use car_ unchecked, so they rely on LateUpdate having returned early
 * when there is no car.
 */
#include "engine/vehicle/vehicle_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/ground_marks.h"
#include "engine/render/smoke.h"

namespace engine {

void VehicleEffects::Start() {
    car_ = GetComponent<VehicleController>();
    seed_ = (Id().index * 2654435761u) | 1u;
}

// Forward slip counts at 60 %, so at the default slipForSmoke of 0.22 wheelspin or locking has to
// pass about 0.37 before the tyre smokes.
float VehicleEffects::Slip(const WheelCollider& w) const {
    return std::max(std::fabs(w.sidewaysSlip), std::fabs(w.forwardSlip) * 0.6f);
}

void VehicleEffects::LateUpdate() {
    VehicleController* car = car_.Get();
    if (!car) return;
    const float dt = engine().time().deltaTime;
    Vec3 velocity = car->rigidbody() ? car->rigidbody()->velocity() : Vec3{};
    smokingWheels = 0;
    auto wheels = car->wheels();
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]) Wheel(i, *wheels[i], velocity, dt);
    Lights();
    Flames();
}

void VehicleEffects::Wheel(size_t i, WheelCollider& w, Vec3 carVelocity, float dt) {
    Track& track = tracks_[i];
    WheelHit hit;
    const float speed = carVelocity.Length();
    const float slip = Slip(w);
    // A wheel in the air or a car below 1.5 m/s ends the track, so the next skid starts a new
    // strip instead of being joined to the old one across the gap.
    if (!w.GetGroundHit(hit) || speed < 1.5f || dt <= 0) {
        track.laying = false;
        return;
    }
    const Vec3 ground = hit.point + hit.normal * 0.015f;
    if (slip > slipForMarks) {
        Vec3 heading = (ground - track.last);
        // The first frame of a skid only stores the two edge points. Later frames lay a piece once
        // the contact has moved over 0.3 m from the last stored point, and shorter moves add up
        // because track.last stays put.
        if (!track.laying) {
            Vec3 dir = carVelocity.Normalized();
            Vec3 side = Cross(hit.normal, dir).Normalized() * (tyreWidth / 2);
            track = {true, ground - side, ground + side, ground};
        } else if (heading.Length() > 0.3f) {
            Vec3 side = Cross(hit.normal, heading.Normalized()).Normalized() * (tyreWidth / 2);
            Vec3 left = ground - side, right = ground + side;
            // At the default threshold of 0.28 a mark starts at 0.35 and reaches its limit of 0.85
            // at a slip of 0.48.
            float strength = std::clamp((slip - slipForMarks) * 2.5f + 0.35f, 0.f, 0.85f);
            // The scene's pool is made by the first mark, so scenes where nothing skids have none.
            if (!marks_) marks_ = &GroundMarks::Of(engine());
            marks_->Lay(track.left, track.right, right, left, strength);
            track = {true, left, right, ground};
        }
    } else {
        track.laying = false;
    }
    if (slip > slipForSmoke) {
        ++smokingWheels;
        float amount = std::clamp((slip - slipForSmoke) / 0.3f, 0.2f, 1.f) * std::min(speed / 8.f, 1.f);
        // Fractions carry over, which keeps the rate independent of the frame rate: 28 puffs per
        // second at 60 frames is 0.47 a frame, so the first puff comes on the third.
        owed_[i] += smokePerSecond * amount * dt;
        if (!smoke_ && owed_[i] >= 1) smoke_ = &Smoke::Of(engine());
        Smoke* smoke = smoke_.Get();
        while (owed_[i] >= 1 && smoke) {
            owed_[i] -= 1;
            auto random = [this] {
                // The upper 24 bits of the seed give a value from -0.5 up to, but not including,
                // 0.5.
                seed_ = seed_ * 1664525u + 1013904223u;
                return float(seed_ >> 8) / float(1u << 24) - 0.5f;
            };
            Vec3 drift = carVelocity * 0.25f + Vec3{random() * 1.2f, 0.4f + random() * 0.3f, random() * 1.2f};
            smoke->Emit(ground + Vec3{random() * 0.3f, 0.2f, random() * 0.3f}, drift, 0.4f + random() * 0.15f,
                        1.5f + random() * 0.7f, 0.5f * amount + 0.12f);
        }
    } else {
        owed_[i] = 0;
    }
}

void VehicleEffects::Lights() {
    const VehicleController& car = *car_;
    // Braking by pedal, or holding still on the brakes while nobody drives.
    braking = car.brakeInput > 0.1f || car.handbrakeInput > 0.5f;
    Material* m = brakeLights.Get();
    if (!m) return;
    // The resting colour has to be read before the first write below, or the brake glow could be
    // taken for it.
    if (!glowKnown_) {
        restingGlow_ = m->emission;
        glowKnown_ = true;
    }
    m->emission = braking ? brakeGlow : restingGlow_;
}

void VehicleEffects::Flames() {
    boosting = car_->isBoosting;
    // A flicker in length, so the flame looks alive.
    float flicker = 0.8f + 0.4f * std::fabs(std::sin(float(engine().time().time) * 47.f));
    for (auto& flame : nitroFlames)
        if (GameObject* f = flame.Get()) {
            f->SetActive(boosting);
            if (boosting) f->localScale = {1, 1, flicker};
        }
}

void VehicleEffects::Describe(Schema<VehicleEffects>& s) {
    s.Doc("tyre smoke, skid marks, brake lights and the nitro flame of the car on this object");
    s.Field("brakeLights", &VehicleEffects::brakeLights, "a Material whose emission lights up under braking");
    s.Field("brakeGlow", &VehicleEffects::brakeGlow, "the brake lights' emission while braking");
    s.Field("nitroFlames", &VehicleEffects::nitroFlames, "objects shown while the nitro burns");
    s.Field("slipForSmoke", &VehicleEffects::slipForSmoke, "tyre slip beyond which a wheel smokes");
    s.Field("slipForMarks", &VehicleEffects::slipForMarks, "tyre slip beyond which a wheel marks the ground");
    s.Field("smokePerSecond", &VehicleEffects::smokePerSecond, "puffs a wheel gives at full slip");
    s.Field("tyreWidth", &VehicleEffects::tyreWidth, "width of a skid mark, metres");
}

}  // namespace engine
