#include "engine/vehicle/racing_driver.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kRadToDeg = 57.2957795f;
constexpr float kSlideAngle = 0.4f;    // rad the car is held at in a drift
constexpr float kCountersteer = 1.5f;  // steering per rad of slide, in a drift
constexpr float kCatch = 1.8f;         // the same, driving on grip
constexpr float kCatchRate = 0.25f;    // steering per rad/s the slide grows
constexpr float kEntryTime = 0.3f;     // longest pull on the handbrake, s
}

float RacingDriver::TightestAhead(const RacingLine& line, float from, float to, float& where) const {
    float tightest = 0;
    where = from;
    for (float s = from; s <= to; s += 2.f) {
        float k = std::fabs(line.CurvatureAt(progress_ + s));
        if (k > tightest) {
            tightest = k;
            where = s;
        }
    }
    return tightest;
}

float RacingDriver::PlanSpeed(const RacingLine& line, float speed) const {
    const float horizon = std::max(30.f, speed * speed / (2 * braking) + 20);
    float target = std::numeric_limits<float>::infinity();
    for (float s = 0; s <= horizon; s += 3.f) {
        float k = std::fabs(line.CurvatureAt(progress_ + s));
        float corner = k > 1e-4f ? std::sqrt(cornerGrip / k) : 1e9f;
        target = std::min(target, std::sqrt(corner * corner + 2 * braking * s));
    }
    return target;
}

VehicleInput RacingDriver::Drive(const DriverView& car, const RacingLine& line, float dt, float speedCap) {
    VehicleInput in;
    if (line.count() < 2) {
        in.brake = 1;
        return in;
    }
    progress_ = line.Project(car.position, progress_, 15);
    const float speed = Dot(car.velocity, car.forward);
    const float ground = std::sqrt(car.velocity.x * car.velocity.x + car.velocity.z * car.velocity.z);
    // How far the travel points away from the heading, > 0 to the right.
    const float slip = ground > 2 ? std::atan2(Dot(car.velocity, car.right), std::max(0.5f, speed)) : 0.f;

    // The road's speed, then what the cars around leave of it and where beside the line to drive.
    const float road = std::min({PlanSpeed(line, std::fabs(speed)), speedCap, car.topSpeed});
    road_ = target_ = road;
    lateral_ = 0;
    if (roster_ && self_) {
        CarsAround(*roster_, *self_, line, progress_, car.position, Racecraft::Reach(speed), around_);
        const float across = Dot(car.position - line.PointAt(progress_), line.RightAt(progress_));
        const Racecraft::Plan plan = craft_.Decide(line, progress_, across, speed, road, around_, dt);
        lateral_ = plan.lateral;
        target_ = std::min(road, plan.speedCap);
    }

    // Steer at a point ahead, further ahead the faster the car goes; catch a sliding tail.
    const float look = std::clamp(5.f + 0.45f * std::fabs(speed), 7.f, 24.f);
    const Vec3 aim = line.PointAt(progress_ + look) + line.RightAt(progress_ + look) * lateral_ - car.position;
    const float alpha = std::atan2(Dot(aim, car.right), Dot(aim, car.forward));
    const float wheel = std::atan(2 * car.wheelBase * std::sin(alpha) / look) * kRadToDeg;
    const float pursuit = std::clamp(wheel / std::max(1.f, car.maxSteerAngle), -1.f, 1.f);
    in.steer = std::clamp(pursuit + kCatch * slip, -1.f, 1.f);

    const float error = target_ - speed;
    in.throttle = std::clamp(error * 0.6f + 0.25f, 0.f, 1.f);
    if (error < -0.5f) {
        in.throttle = 0;
        in.brake = std::clamp(-error * 0.6f, 0.f, 1.f);
    }
    // Ease off while the tail is out, so that a slide is never powered or braked into a spin.
    if (std::fabs(slip) > 0.12f) {
        const float ease = std::max(0.f, 1 - (std::fabs(slip) - 0.12f) * 4);
        in.throttle *= ease;
        in.brake *= ease;
    }

    cooldown_ = std::max(0.f, cooldown_ - dt);
    if (drifts) Drift(line, speed, slip, pursuit, dt, in);

    // Stuck against something: back off and try again.
    if (reverseTime_ > 0) {
        reverseTime_ -= dt;
        in = {};
        in.brake = 1;
        in.steer = alpha > 0 ? -1.f : 1.f;
        return in;
    }
    stuckTime_ = (in.throttle > 0.5f && std::fabs(speed) < 0.5f) ? stuckTime_ + dt : 0.f;
    if (stuckTime_ > 2.f) {
        stuckTime_ = 0;
        reverseTime_ = 1.5f;
    }
    return in;
}

void RacingDriver::Drift(const RacingLine& line, float speed, float slip, float pursuit, float dt, VehicleInput& in) {
    phaseTime_ += dt;
    const float slipRate = dt > 0 ? (slip - lastSlip_) / dt : 0.f;
    lastSlip_ = slip;
    switch (phase_) {
        case Phase::Grip: {
            float where = 0;
            float tight = TightestAhead(line, 4, 26, where);
            // Swing in only at a speed the bend can take sideways, or the car runs wide.
            const float entryTop = tight > 0 ? 1.45f * std::sqrt(cornerGrip / tight) : 0.f;
            if (cooldown_ <= 0 && tight > 1.f / 30 && speed > 12 && speed < entryTop && where < 0.9f * speed &&
                std::fabs(slip) < 0.1f) {
                phase_ = Phase::Entry;
                phaseTime_ = 0;
                turnSign_ = line.CurvatureAt(progress_ + where) > 0 ? 1.f : -1.f;
            }
            break;
        }
        case Phase::Entry:
            // A pull on the handbrake with the wheels turned in swings the tail out.
            in.handbrake = 1;
            in.throttle = 0.2f;
            in.brake = 0;
            in.steer = turnSign_;
            if (phaseTime_ > kEntryTime || std::fabs(slip) > 0.25f) {
                phase_ = Phase::Slide;
                phaseTime_ = 0;
            }
            break;
        case Phase::Slide: {
            // Countersteer toward the travel, and hold the slide at its angle with the throttle.
            in.steer = std::clamp(slip * kCountersteer + slipRate * kCatchRate + 0.3f * pursuit, -1.f, 1.f);
            in.throttle = std::clamp(0.8f + 2.f * (kSlideAngle - std::fabs(slip)), 0.f, 1.f);
            in.brake = 0;
            const bool straight = std::fabs(line.CurvatureAt(progress_ + 6)) < 1.f / 80;
            if ((phaseTime_ > 0.6f && std::fabs(slip) < 0.12f) || phaseTime_ > 2.5f || (straight && phaseTime_ > 0.8f)) {
                phase_ = Phase::Grip;
                cooldown_ = 1.5f;
            }
            if (std::fabs(slip) > 1.f) {  // spinning: give up the slide
                phase_ = Phase::Grip;
                cooldown_ = 2.f;
                in.throttle = 0;
                in.brake = 1;
            }
            break;
        }
    }
}

}  // namespace engine
