#pragma once
// A driver that follows a RacingLine: steers at a point ahead on the line, picks its speed
// from the bends ahead (slow enough to brake in time for each), and, when asked to, drifts
// through tight bends: a pull on the handbrake on the way in, then throttle and
// countersteer to hold the slide until the road straightens. Told of the other cars, it races
// among them (Racecraft): passes where there is room, holds back where there is not.
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/vehicle/racecraft.h"
#include "engine/vehicle/racing_line.h"
#include "engine/vehicle/vehicle_input.h"

namespace engine {

// What the driver sees of its car.
struct DriverView {
    Vec3 position, forward, right, velocity;
    float maxSteerAngle = 35;  // degrees the wheels turn at this speed
    float wheelBase = 2.6f;
    float topSpeed = 55;       // m/s
};

class RacingDriver {
public:
    float cornerGrip = 7.5f;   // sideways acceleration it takes bends at, m/s²
    float braking = 5.5f;      // deceleration it plans with, m/s²
    bool drifts = false;

    // The cars to look out for, `self` being the one it drives; null: it drives as if alone.
    void LookOutFor(const CarRoster* roster, const GameObject* self) {
        roster_ = roster;
        self_ = self;
    }
    VehicleInput Drive(const DriverView& car, const RacingLine& line, float dt,
                       float speedCap = std::numeric_limits<float>::infinity());
    float targetSpeed() const { return target_; }  // m/s
    float roadSpeed() const { return road_; }      // m/s it would go with the road to itself
    float progress() const { return progress_; }   // metres along the line
    bool sliding() const { return phase_ != Phase::Grip; }
    float lateral() const { return lateral_; }     // metres right of the line it aims to drive at
    void Reset() {
        progress_ = -1;
        phase_ = Phase::Grip;
        craft_.Reset();
    }

private:
    enum class Phase { Grip, Entry, Slide };
    float PlanSpeed(const RacingLine& line, float speed) const;
    void Drift(const RacingLine& line, float speed, float slip, float pursuit, float dt, VehicleInput& in);
    float TightestAhead(const RacingLine& line, float from, float to, float& where) const;

    float progress_ = -1;
    float target_ = 0;
    float road_ = 0;
    Phase phase_ = Phase::Grip;
    float phaseTime_ = 0;
    float cooldown_ = 0;
    float turnSign_ = 1;
    float lastSlip_ = 0;
    float stuckTime_ = 0;
    float reverseTime_ = 0;
    float lateral_ = 0;
    Racecraft craft_;
    const CarRoster* roster_ = nullptr;
    const GameObject* self_ = nullptr;
    std::vector<CarOnLine> around_;
};

}  // namespace engine
