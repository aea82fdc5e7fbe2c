/*
 * Drives a car: each physics step turns a driver's wishes into steering, motor and brake torque
 * for four wheels, then adds the stability aid, air drag and downforce to the body. The wishes
 * come from an AI racer, the autopilot or the player, and FixedStep passes them through reverse
 * selection, gears and fuel before the wheels simulate. Update works per frame instead: it
 * recovers a stuck autopilot car, poses the wheel models and sets the sounds from what the last
 * step left behind. Prepare must have measured the wheel mounts and resting loads before either
 * can use them.
 */
#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/car_roster.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// Length of both gear tables. Forward gears count from 1, so the tables are read at gear - 1.
constexpr int kGears = 5;
// Each gear's top as a share of the top speed, and its torque multiplication.
constexpr float kGearTop[kGears] = {0.2f, 0.36f, 0.54f, 0.75f, 1.f};
constexpr float kGearRatio[kGears] = {9.5f, 6.9f, 5.3f, 4.3f, 3.6f};
constexpr float kReverseRatio = 6;
// Drive holds until the driven wheels turn this much faster than the gear's top, so they
// can spin up in a power slide, then fades to nothing over 0.3 more.
constexpr float kRevLimit = 1.15f;
// Also stands in for the gear's top in reverse, so the revs and the limiter work the same way
// backwards.
constexpr float kReverseTop = 8;  // m/s
// Brake torque on a rear wheel as a share of a front one's; braking shifts load forward, so the
// rear tyres can hold less.
constexpr float kRearBrakeShare = 0.55f;
constexpr float kRollingResistance = 0.012f;
// Backward slip at which the anti-lock starts to act. At a slip of -0.15 the wheel keeps 70 % of
// the service brake; from about -0.22 it stays at the 30 % floor.
constexpr float kLockSlip = 0.1f;
constexpr float kRadToDeg = 57.2957795f;
// The stability aid lets the car turn this much faster than its tyres carry (times g / v),
// and takes the excess away at this rate (per second).
constexpr float kAidMargin = 1.15f;
constexpr float kAidRate = 6;
// A slide past this angle (rad) is a spin on the way, whatever started it.
constexpr float kSpinAngle = 0.75f;
// In a plain turn the allowed turn rate falls to nothing as the slide grows from the first
// to the second angle (rad).
constexpr float kAidSlideFrom = 0.1f, kAidSlideTo = 0.5f;
constexpr float kLaunchGrip = 0.9f;  // drive the traction control lets through, times the grip
// Shared by all cars: a car takes the next number when it starts or comes back into view, so the
// highest number marks the latest one.
uint64_t activations = 0;

// Moves by at most step and stops exactly on the target: 0.9 toward 1 by 0.3 gives 1. The step
// must not be negative.
float Approach(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

// Gathers what the steps rely on. The mounts are taken from where the wheels stand now, in the
// car's own frame, so the wheel objects must be in their resting places when this runs.
void VehicleController::Prepare() {
    body_ = GetComponent<RigidBody>();
    ai_ = GetComponent<AIRacerController>();
    world_ = physics::World(engine());
    GameObject* root = gameObject();
    const Vec3 origin = root->position();
    const Quat inverse = root->rotation().Inverse();
    auto all = wheels();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]) mounts_[i] = inverse * (all[i]->gameObject()->position() - origin);
    const float mass = body_ ? body_->mass : 1000.f;
    const float comZ = body_ ? body_->centerOfMass.z : 0.f;
    const float frontZ = 0.5f * (mounts_[0].z + mounts_[1].z), rearZ = 0.5f * (mounts_[2].z + mounts_[3].z);
    // Lever rule for the static load. With axles at z 1.3 and -1.3 and the centre of mass at 0.13,
    // the front carries 1.43 / 2.6 = 55 %; at 1000 kg that is about 2698 N on each front wheel.
    // Axles less than 0.1 m apart would make the division meaningless, so they share evenly.
    float frontShare = std::fabs(frontZ - rearZ) > 0.1f ? (comZ - rearZ) / (frontZ - rearZ) : 0.5f;
    // Keeps some load on both axles even with the centre of mass outside the wheelbase; a load of
    // zero would leave a wheel without rolling resistance.
    frontShare = std::clamp(frontShare, 0.2f, 0.8f);
    loads_ = {mass * kGravity * frontShare / 2, mass * kGravity * frontShare / 2,
              mass * kGravity * (1 - frontShare) / 2, mass * kGravity * (1 - frontShare) / 2};
    if (world_) world_->AddStepListener(*this, *this);
    prepared_ = true;
}

void VehicleController::Start() {
    Prepare();
    CarRoster::Of(engine()).Add(*this);
    activation_ = ++activations;
    // Set to the current frame so that the first Update does not take the car for one that was
    // hidden.
    lastFrame_ = engine().time().frameCount;
}

// Undoes the registrations made in Prepare and Start, so that neither the physics world nor the
// roster keeps a car that is gone.
void VehicleController::OnDestroy() {
    if (world_) world_->RemoveStepListener(*this);
    if (auto* roster = engine().GetSystem<CarRoster>()) roster->Remove(*this);
}

// Looks for the component as well as the stored reference, so the answer is also right before
// Prepare has run.
bool VehicleController::isPlayerCar() const { return !ai_.Get() && !GetComponent<AIRacerController>(); }

DriverView VehicleController::DriverViewNow() const {
    DriverView v;
    RigidBody* body = body_.Get();
    // The physics body's pose comes first; the object's own is used only when there is no body.
    const Quat rot = body ? body->rotation() : gameObject()->rotation();
    v.position = body ? body->position() : gameObject()->position();
    v.forward = rot * Vec3{0, 0, 1};
    v.right = rot * Vec3{1, 0, 0};
    v.velocity = body ? body->velocity() : Vec3{};
    const float kmh = std::fabs(Dot(v.velocity, v.forward)) * 3.6f;
    // Blends linearly with speed: with angles of 35 and 10 degrees, a car at 75 km/h gets 22.5.
    // The absolute speed makes reversing count the same.
    v.maxSteerAngle = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * std::clamp(kmh / 150.f, 0.f, 1.f);
    // At least 1 m, so that mounts lying together cannot give the driver a wheelbase of zero and
    // with it no steering.
    v.wheelBase = std::max(1.f, std::fabs(0.5f * (mounts_[0].z + mounts_[1].z) - 0.5f * (mounts_[2].z + mounts_[3].z)));
    v.topSpeed = maxSpeed / 3.6f;
    return v;
}

void VehicleController::SetAutopilot(bool on, RacingLine* path) {
    // Without a path the autopilot stays off, whatever was asked.
    autopilot = on && path;
    autopilotLine_ = path;
    // Forgets the old progress, so the next Drive searches the whole new line for the car.
    autopilotDriver_.Reset();
    autopilotDriver_.drifts = true;
}

// Picks one source of input and publishes it in the public input fields. An AI component rules out
// the player and the autopilot even while it is disabled; the car then stands parked. ownHands is
// true only for the player's own input, which gets its own steering and launch help in FixedStep.
VehicleInput VehicleController::ReadControls(const DriverView& view, float dt, bool& ownHands) {
    VehicleInput in;
    bool driven = false;
    ownHands = false;
    if (AIRacerController* ai = ai_.Get()) {
        if (ai->isActiveAndEnabled()) {
            in = ai->Drive(view, dt);
            driven = true;
        }
    } else if (controlEnabled) {
        RacingLine* line = autopilotLine_.Get();
        // If the line object is gone while autopilot is still on, control falls to the player's
        // input.
        if (autopilot && line) {
            autopilotDriver_.LookOutFor(engine().GetSystem<CarRoster>(), gameObject());
            in = autopilotDriver_.Drive(view, *line, dt);
        } else {
            const Input& input = engine().input();
            const float held = std::clamp(input.GetAxis(axis::kHorizontal), -1.f, 1.f);
            // A key is all or nothing: ease toward it, faster on the way back to the middle.
            const bool outward = held * steer_ >= 0 && std::fabs(held) > std::fabs(steer_);
            // The step is a share of full lock, so going from 0 to 1 takes steerEaseIn seconds.
            // Swinging from -0.5 to a held 1 runs at the steerEaseOut rate up to the middle, then
            // at steerEaseIn. The floor of 0.01 s avoids dividing by zero.
            steer_ = Approach(steer_, held, dt / std::max(0.01f, outward ? steerEaseIn : steerEaseOut));
            in.steer = steer_;
            ownHands = true;
            in.throttle = std::clamp(input.GetAxis(axis::kThrottle), 0.f, 1.f);
            in.brake = std::clamp(input.GetAxis(axis::kBrake), 0.f, 1.f);
            in.handbrake = std::clamp(input.GetAxis(axis::kHandbrake), 0.f, 1.f);
            in.nitro = std::clamp(input.GetAxis(axis::kNitro), 0.f, 1.f);
        }
        driven = true;
    }
    // Follows the other driver's steering, so the player's easing starts from there when control
    // is handed over.
    if (!ownHands) steer_ = in.steer;
    if (!driven) {  // nobody drives: stand still
        in = {};
        in.brake = 1;
        in.handbrake = 1;
        // Without this, FixedStep would read the full brake at a standstill as a wish to reverse.
        in.parked = true;
    }
    // Publishes the key as held, not the eased value that steers the wheels.
    steerInput = ownHands ? engine().input().GetAxis(axis::kHorizontal) : in.steer;
    steerInput = std::clamp(steerInput, -1.f, 1.f);
    throttleInput = in.throttle;
    brakeInput = in.brake;
    handbrakeInput = in.handbrake;
    nitroInput = in.nitro;
    return in;
}

// Shifts by road speed, not wheel speed, so wheelspin cannot trigger a change. It also turns the
// -1 of reverse back into first gear.
void VehicleController::ShiftGears(float forward, float dt) {
    shiftTimer_ = std::max(0.f, shiftTimer_ - dt);
    if (reversing_) {
        gear = -1;
        return;
    }
    if (gear < 1) gear = 1;
    if (shiftTimer_ > 0) return;
    const float top = maxSpeed / 3.6f;
    // Up at 96 % of this gear's top, down at 72 % of the lower gear's. With a 50 m/s top speed,
    // first goes up at 9.6 m/s and second comes back at 7.2; the gap stops the box from hunting
    // between them.
    if (gear < kGears && forward > kGearTop[gear - 1] * top * 0.96f) {
        ++gear;
        // Cuts the drive for 0.15 s and holds off the next shift. Shifting down has no such pause.
        shiftTimer_ = 0.15f;
    } else if (gear > 1 && forward < kGearTop[gear - 2] * top * 0.72f) {
        --gear;
    }
}

float VehicleController::DriveTorque(float throttle) {
    if (fuelTank <= 0 || throttle <= 0) return 0;
    // Must come before the gear table is read, because gear is -1 here. The negative torque turns
    // the wheels backwards.
    if (reversing_) return -engineTorque * kReverseRatio * throttle;
    if (shiftTimer_ > 0) return 0;
    return engineTorque * kGearRatio[gear - 1] * throttle * (isBoosting ? nitroPower : 1.f);
}

// One physics step. The order matters: controls decide reverse, reverse decides the gear, the gear
// decides the torque, and a wheel's steering, motor and brake must be set before it simulates.
// Without a body in the world nothing is done, and the published values stay as they were.
void VehicleController::FixedStep(float dt) {
    if (!prepared_) Prepare();
    RigidBody* body = body_.Get();
    if (!body || !body->isInWorld() || !world_) return;
    auto all = wheels();
    const Quat rot = body->rotation();
    const Vec3 pos = body->position();
    const Vec3 fwd = rot * Vec3{0, 0, 1}, up = rot * Vec3{0, 1, 0};
    const Vec3 vel = body->velocity();
    const float forward = Dot(vel, fwd);

    const DriverView view = DriverViewNow();
    bool ownHands = false;
    VehicleInput in = ReadControls(view, dt, ownHands);
    // The engine takes a third of a second to reach full throttle and a sixth to let go. Reverse
    // selection below reads the raw pedal instead, so it answers at once.
    throttle_ = Approach(throttle_, in.throttle, (in.throttle > throttle_ ? 3.f : 6.f) * dt);
    // Which way the front axle travels, degrees right of the heading.
    const Vec3 frontAxle = pos + rot * (0.5f * (mounts_[0] + mounts_[1]));
    // Velocity at the axle rather than the centre, so the car's yaw is part of it.
    const Vec3 frontVel = body->GetPointVelocity(frontAxle);
    const float frontAlong = Dot(frontVel, fwd);
    // Below 1 m/s the direction is mostly noise and counts as straight ahead. The absolute value
    // keeps the angle within a quarter turn when the car rolls backwards.
    const float frontTravel =
        std::fabs(frontAlong) < 1.f ? 0.f : std::atan2(Dot(frontVel, view.right), std::fabs(frontAlong)) * kRadToDeg;
    // A computer driver's steering is a plain share of the lock for its speed; the player's also
    // takes account of where the front is sliding.
    const float steerTarget =
        ownHands ? PlayerSteerTarget(in.steer, std::fabs(forward) * 3.6f, frontTravel) : in.steer * view.maxSteerAngle;

    // The brake held near a standstill becomes the reverse pedal; RacingDriver backs away from
    // obstacles this way. Starting needs 0.1 of brake and stopping means falling below 0.05, so a
    // trembling pedal does not flip the direction.
    if (!reversing_ && !in.parked && in.brake > 0.1f && in.throttle < 0.05f && forward < 0.5f) reversing_ = true;
    if (reversing_ && (in.parked || in.throttle > 0.05f || in.brake < 0.05f)) reversing_ = false;
    // Has to follow the reverse decision and precede DriveTorque: a gear still at -1 with
    // reversing_ off would index before the start of the tables.
    ShiftGears(forward, dt);

    // In reverse the brake pedal acts as the throttle, without the easing.
    const float throttle = reversing_ ? in.brake : throttle_;
    isBoosting = nitroFitted && in.nitro > 0.5f && nitroAmount > 0 && throttle > 0.1f && !reversing_ && fuelTank > 0;
    const float total = DriveTorque(throttle);
    // Fuel burns only while torque is made, so the pause of an upshift costs none. Nitro has no
    // such test and goes on burning through the shift.
    if (total != 0) {
        fuelTank -= fuelConsumption * throttle * dt;
        if (fuelTank <= 0) fuelTank = 0.f;
    }
    if (isBoosting) nitroAmount = std::max(0.f, nitroAmount - nitroConsumption * dt);

    // Drive fades toward the top speed, and sharply at the top of the gear (the rev limit).
    const float top = maxSpeed / 3.6f * (isBoosting ? 1.15f : 1.f);
    // Speed at which the engine reaches its top revs in this gear, in m/s. Fifth gets a tenth
    // more, so that the rev limit does not hold the car below its top speed.
    const float gearTop = reversing_ ? kReverseTop : kGearTop[gear - 1] * maxSpeed / 3.6f * (gear < kGears ? 1.f : 1.1f);
    const bool driven[4] = {drive != DriveWheels::Rear, drive != DriveWheels::Rear, drive != DriveWheels::Front,
                            drive != DriveWheels::Front};
    // Split evenly over the driven wheels; torque meant for a missing wheel is lost, not passed to
    // the others.
    const float share = total / (drive == DriveWheels::All ? 4.f : 2.f);
    // The pedal is already the throttle in reverse, so it must not brake at the same time.
    const float service = reversing_ ? 0.f : in.brake;
    const bool launchAid = ownHands && std::fabs(in.steer) < 0.3f && in.handbrake < 0.1f && !reversing_;
    // Drag of the engine off the throttle, stronger in low gears: with 400 N·m, first gear gives
    // 0.04 * 400 * 9.5 = 152 N·m, shared among the driven wheels.
    const float engineBrake = throttle < 0.05f && !reversing_ ? 0.04f * engineTorque * kGearRatio[gear - 1] : 0.f;

    for (size_t i = 0; i < all.size(); ++i) {
        WheelCollider* w = all[i];
        if (!w) continue;
        const bool front = i < 2;
        if (front) w->steerAngle = Approach(w->steerAngle, steerTarget, steerSpeed * dt);
        float motor = 0;
        if (driven[i] && share != 0) {
            // Wheel speed in the direction of the drive, so that turning backwards counts as
            // positive in reverse.
            const float along = w->wheelSpeed() * (share > 0 ? 1.f : -1.f);
            const float rev = along / gearTop;
            // Full drive up to 1.15 times the gear's top, half at 1.3 and none from 1.45.
            const float limiter = rev < kRevLimit ? 1.f : std::max(0.f, 1 - (rev - kRevLimit) / 0.3f);
            const float run = std::clamp(along / (reversing_ ? kReverseTop : top * 1.1f), 0.f, 1.f);
            // The fourth power keeps drive nearly whole until late: at half the limit 94 % is
            // left, at nine tenths 34 %, at the limit nothing.
            motor = share * limiter * (1 - run * run * run * run);
            // Traction control for the player running straight: no more drive than the tyre
            // can put down, so a launch does not go up in smoke; turned in, the tail may come out.
            if (launchAid) {
                WheelHit hit;
                const bool grounded = w->GetGroundHit(hit);
                // A wheel off the ground has no measured force, so its resting load is used.
                const float load = grounded ? hit.force : loads_[i];
                const float ground = grounded ? hit.surfaceGrip : 1.f;  // grass grips less than asphalt
                const float spinning = w->forwardSlip > 0.2f ? 0.7f : 1.f;
                // Tyre force times radius, as a torque. A tyre already slipping by more than 0.2
                // is held to 70 % of that, so that it can regain grip.
                const float most = kLaunchGrip * spinning * w->grip * ground * load * w->radius;
                // stabilityAid sets how hard the cap is. At 1 the torque stops at most; at 0 it is
                // never cut; at 0.5, a motor of 3000 with most at 1000 gets 2500.
                motor = std::copysign(std::min(std::fabs(motor), most + (1 - stabilityAid) * std::fabs(motor)), motor);
            }
        }
        w->motorTorque = motor;
        float brake = brakeTorque * service * (front ? 1.f : kRearBrakeShare);
        // Anti-lock: a wheel that starts to skid on the service brake gets less of it.
        brake *= std::clamp(1 - (-w->forwardSlip - kLockSlip) * 6, 0.3f, 1.f);
        // Added after the anti-lock factor, so the handbrake can lock the rear wheels and start a
        // slide.
        if (!front) brake += handbrakeTorque * in.handbrake;
        if (driven[i]) brake += engineBrake / (drive == DriveWheels::All ? 4.f : 2.f);
        // Uses the resting load, so a small braking torque remains even on a wheel that is off the
        // ground.
        brake += kRollingResistance * loads_[i] * w->radius;
        w->brakeTorque = brake;
        // Wheels simulate from the body pose read at the start of the step, with the torques and
        // angle just set.
        w->Simulate({body, world_, pos + rot * mounts_[i], rot, up, loads_[i], dt});
    }

    // Opponents race on the same aid; without it a powerful car sways ever wider down a long straight.
    const bool opponentDriving = ai_.Get() && !in.parked;
    // A car on autopilot gets no aid, as neither condition holds for it; its driver has drifts
    // turned on.
    if (ownHands || opponentDriving) Stabilise(*body, in, dt);
    const float ground = vel.Length();
    // Multiplying the velocity by its own length makes drag grow with the square of speed: a
    // factor of 0.4 at 50 m/s gives 1000 N. Downforce pushes along the car's own down, not the
    // world's.
    body->AddForce(vel * (-airDrag * ground) - up * (downforce * forward * forward));

    WheelCollider* rr = RR.Get();
    driftAngle = rr && rr->isGrounded ? rr->sidewaysSlip : 0.f;
    isDrifting = std::fabs(driftAngle) > 0.25f;
    speed = forward * 3.6f;
    // Revs come from the mean of the rear wheels, whichever wheels are driven, so locking them
    // with the handbrake drops the revs.
    const float wheelRun = std::fabs(0.5f * ((all[2] ? all[2]->wheelSpeed() : 0) + (all[3] ? all[3]->wheelSpeed() : 0)));
    // 900 at rest and 7500 at the gear's top, held to 7800. Shifting from first to second at 96 %
    // drops it from about 7236 to 4420.
    engineRPM = std::clamp(900.f + 6600.f * wheelRun / std::max(1.f, gearTop), 900.f, 7800.f);
}

float VehicleController::PlayerSteerTarget(float steer, float kmh, float frontTravel) const {
    const float fall = kmh / std::max(1.f, lockFallSpeed);
    // With locks of 35 and 5 degrees and a fall speed of 60, the player has 35 at rest, 20 at 60
    // km/h and 11 at 120.
    float lock = playerHighSpeedLock + (maxSteerAngle - playerHighSpeedLock) / (1 + fall * fall);
    // Steering toward the way the front travels (a countersteer in a slide) may go as far
    // past that way as the lock allows.
    const float travel = std::clamp(frontTravel, -maxSteerAngle, maxSteerAngle);
    if (steer * travel > 0) lock += std::fabs(travel);
    // Wheels let go follow the way the front travels, as a castor pulls them, except in a
    // drift begun with the handbrake, where the player holds the angle.
    const float castor = handbrakeSlide_ ? 0.f : 1 - std::fabs(steer);
    // With the steering let go and the front travelling 12 degrees to the right, the wheels turn
    // 12 degrees right. At full steering the castor part is gone.
    return std::clamp(steer * lock + castor * travel, -maxSteerAngle, maxSteerAngle);
}

void VehicleController::Stabilise(RigidBody& body, const VehicleInput& in, float dt) {
    const Quat rot = body.rotation();
    const Vec3 up = rot * Vec3{0, 1, 0}, fwd = rot * Vec3{0, 0, 1}, right = rot * Vec3{1, 0, 0};
    const Vec3 vel = body.velocity();
    const float along = Dot(vel, fwd), across = Dot(vel, right);
    const float ground = std::sqrt(along * along + across * across);
    // Angle between heading and travel, positive when the car moves to its right. Taken as zero up
    // to 2 m/s, where it would jump about.
    const float slide = ground > 2 ? std::atan2(across, std::fabs(along)) : 0.f;
    const float yaw = Dot(body.angularVelocity(), up);
    // Latches the handbrake drift until the car runs nearly straight, hardly turns and the
    // handbrake is released. It stands before the early return because PlayerSteerTarget reads it
    // even with the aid off.
    if (in.handbrake > 0.5f && ground > 4) handbrakeSlide_ = true;
    if (handbrakeSlide_ && std::fabs(slide) < 0.06f && std::fabs(yaw) < 0.25f && in.handbrake < 0.5f)
        handbrakeSlide_ = false;
    if (stabilityAid <= 0 || ground < 4 || std::fabs(along) < 2) return;
    // The turn rate the tyres can carry at this speed; a drift begun with the handbrake may
    // turn as it likes until it heads for a spin.
    const float sliding = std::clamp((std::fabs(slide) - kAidSlideFrom) / (kAidSlideTo - kAidSlideFrom), 0.f, 1.f);
    // At 20 m/s without a slide this allows 1.15 * 9.81 / 20 = 0.56 rad/s; a slide of 0.3 rad
    // halves it. The huge value means no limit.
    float allowed = handbrakeSlide_ ? 1e9f : kAidMargin * kGravity / ground * (1 - sliding);
    // Overrides the handbrake exemption too, so that even a wanted drift is caught here.
    if (std::fabs(slide) > kSpinAngle) allowed = 0;
    // Only a turn that swings the tail further out is taken back: yaw the same way as the
    // slide grows the slide.
    const bool tailOut = yaw * slide < 0 || std::fabs(slide) < 0.05f;
    const float excess = std::fabs(yaw) - allowed;
    if (excess <= 0 || !tailOut) return;
    const float wheelBase = std::fabs(0.5f * (mounts_[0].z + mounts_[1].z) - 0.5f * (mounts_[2].z + mounts_[3].z));
    const float track = std::fabs(mounts_[1].x - mounts_[0].x);
    // A car's yaw inertia is near that of a slab somewhat longer than its wheelbase.
    const float inertia = body.mass * (1.6f * wheelBase * wheelBase + track * track) / 12;
    // Normally removes the excess at 6 per second; for steps longer than a sixth of a second 1 /
    // dt takes over, so one step cannot reverse the yaw.
    const float slowing = std::min(kAidRate, 1 / dt) * excess;  // rad/s², never past the allowed rate
    body.AddTorque(up * (-std::copysign(1.f, yaw) * stabilityAid * inertia * slowing));
}

// A gap in the frame numbers means the car was not updated for a while: last seen at 7, then at
// 12, it gets a new activation number. When the recovery reports that it acted, the autopilot
// driver is reset so that it searches for its place on the line afresh.
void VehicleController::Update() {
    const uint64_t frame = engine().time().frameCount;
    if (lastFrame_ + 1 < frame) activation_ = ++activations;  // shown again after being hidden
    lastFrame_ = frame;
    // A car on autopilot that is wedged or turned round is put back on its line, as opponents are.
    if (autopilot && controlEnabled)
        if (RacingLine* line = autopilotLine_.Get())
            if (autopilotRecovery_.Watch(*this, *line, autopilotDriver_.roadSpeed() * 3.6f, engine().time().deltaTime, 4,
                                         engine().GetSystem<CarRoster>()))
                autopilotDriver_.Reset();
    PoseWheelModels();
    UpdateSounds();
}

void VehicleController::PoseWheelModels() {
    GameObject* root = gameObject();
    const Vec3 origin = root->position();
    const Quat rot = root->rotation();
    // The models usually share one parent: find its pose once.
    const GameObject* parent = nullptr;
    Vec3 parentAt;
    Quat parentInverse;
    auto all = wheels();
    for (size_t i = 0; i < all.size(); ++i) {
        WheelCollider* w = all[i];
        GameObject* model = w ? w->model.Get() : nullptr;
        if (!model) continue;
        if (model->parent() != parent) {
            parent = model->parent();
            parentAt = parent ? parent->position() : Vec3{};
            parentInverse = parent ? parent->rotation().Inverse() : Quat{};
        }
        const bool left = mounts_[i].x < 0;
        // Mounts hold the wheels' resting places; drop lowers the centre along the car's own up
        // axis.
        const Vec3 centre = origin + rot * (mounts_[i] - Vec3{0, w->drop(), 0});
        // Applied right to left: the wheel spins on its axle, leans by its camber, steers, then
        // takes the car's rotation. Another order would make a steered wheel wobble as it spins.
        // Camber is mirrored on the left so that one value leans both sides alike.
        const Quat pose = rot * Quat::AngleAxis(w->steerAngle, {0, 1, 0}) *
                          Quat::AngleAxis(left ? w->camber : -w->camber, {0, 0, 1}) *
                          Quat::AngleAxis(w->spinAngle(), {1, 0, 0});
        model->localPosition = parentInverse * (centre - parentAt);
        model->localRotation = parentInverse * pose;
    }
}

void VehicleController::UpdateSounds() {
    // The divisor is the span of engineRPM set in FixedStep, 900 to 7800, so both places must
    // change together.
    const float rev = std::clamp((engineRPM - 900.f) / 6900.f, 0.f, 1.f);
    if (AudioSource* s = engineSound.Get()) {
        const float running = minEngineSoundVolume + (maxEngineSoundVolume - minEngineSoundVolume) * rev;
        // Off the throttle the engine either keeps 70 % of its running volume or falls to the idle
        // volume, as engineOffSounds chooses.
        s->volume = throttleInput > 0.05f ? running : (engineOffSounds ? running * 0.7f : idleEngineSoundVolume);
        s->pitch = 0.7f + 1.3f * rev;
        if (!s->isPlaying()) s->Play();
    }
    if (AudioSource* s = skidSound.Get()) {
        // Silent up to 0.15 rad of skid and full from about 0.48. The sound is started and stopped
        // only on a change, so it does not restart each frame.
        s->volume = std::clamp((std::fabs(driftAngle) - 0.15f) * 3.f, 0.f, 1.f);
        if (s->volume > 0 && !s->isPlaying()) s->Play();
        if (s->volume <= 0 && s->isPlaying()) s->Stop();
    }
}

// One value serves both wheels, since PoseWheelModels mirrors it. A null car or a missing wheel is
// passed over.
void VehicleController::SetFrontCamber(VehicleController* car, float degrees) {
    if (!car) return;
    for (WheelCollider* w : {car->FL.Get(), car->FR.Get()})
        if (w) w->camber = degrees;
}

void VehicleController::SetRearCamber(VehicleController* car, float degrees) {
    if (!car) return;
    for (WheelCollider* w : {car->RL.Get(), car->RR.Get()})
        if (w) w->camber = degrees;
}

// Of the player's cars, takes the one most recently started or shown again; null if there is none.
VehicleController* VehicleController::ActivePlayerCar(const Engine& engine) {
    VehicleController* best = nullptr;
    for (VehicleController* c : engine.FindObjectsOfType<VehicleController>())
        if (c->isPlayerCar() && (!best || c->activation_ > best->activation_)) best = c;
    return best;
}

// Some texts repeat numbers from the code and must change with them: the rear brake share, the 150
// km/h of DriverViewNow, the five gears and the 0.25 rad of isDrifting. Most State values are
// rewritten by FixedStep, so setting them from outside does not last.
void VehicleController::Describe(Schema<VehicleController>& s) {
    s.Doc("a car on four WheelColliders: engine, automatic gears, brakes, handbrake, nitro and fuel");
    s.Field("controlEnabled", &VehicleController::controlEnabled, "false: ignores the player's input and holds still");
    s.Field("nitroFitted", &VehicleController::nitroFitted, "the car has nitro");
    s.Field("nitroAmount", &VehicleController::nitroAmount, "nitro reserve, burnt while boosting");
    s.Field("engineTorque", &VehicleController::engineTorque, "N·m at full throttle before the gears");
    s.Field("brakeTorque", &VehicleController::brakeTorque, "N·m on each front wheel at full brake (rear 55 %)");
    s.Field("fuelTank", &VehicleController::fuelTank, "fuel in the tank; burnt while the engine drives, never below 0");
    s.Field("FL", &VehicleController::FL, "front-left wheel");
    s.Field("FR", &VehicleController::FR, "front-right wheel");
    s.Field("RL", &VehicleController::RL, "rear-left wheel");
    s.Field("RR", &VehicleController::RR, "rear-right wheel");
    s.Field("idleEngineSoundVolume", &VehicleController::idleEngineSoundVolume, "engine volume at idle, 0 .. 1");
    s.Field("minEngineSoundVolume", &VehicleController::minEngineSoundVolume, "engine volume at low revs, 0 .. 1");
    s.Field("maxEngineSoundVolume", &VehicleController::maxEngineSoundVolume, "engine volume at the rev limit, 0 .. 1");
    s.Field("engineOffSounds", &VehicleController::engineOffSounds, "the engine keeps sounding off the throttle");
    s.Field("maxSpeed", &VehicleController::maxSpeed, "km/h in top gear");
    s.Field("maxSteerAngle", &VehicleController::maxSteerAngle, "degrees the front wheels turn at a standstill");
    s.Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle, "degrees a computer driver turns them at 150 km/h and above");
    s.Field("steerSpeed", &VehicleController::steerSpeed, "degrees per second the front wheels turn");
    s.Field("steerEaseIn", &VehicleController::steerEaseIn, "seconds a held steering key takes to reach full lock");
    s.Field("steerEaseOut", &VehicleController::steerEaseOut, "seconds the steering takes back to the middle");
    s.Field("lockFallSpeed", &VehicleController::lockFallSpeed, "km/h at which the player's lock has fallen half way");
    s.Field("playerHighSpeedLock", &VehicleController::playerHighSpeedLock, "degrees of the player's lock at high speed");
    s.Field("stabilityAid", &VehicleController::stabilityAid, "0 .. 1: how firmly the car is kept from spinning in a plain turn");
    s.Field("handbrakeTorque", &VehicleController::handbrakeTorque, "N·m on each rear wheel");
    s.Field("fuelConsumption", &VehicleController::fuelConsumption, "fuel per second at full throttle");
    s.Field("nitroConsumption", &VehicleController::nitroConsumption, "nitro per second of boost");
    s.Field("nitroPower", &VehicleController::nitroPower, "drive while boosting, times the normal");
    s.Field("airDrag", &VehicleController::airDrag, "N per (m/s)²");
    s.Field("downforce", &VehicleController::downforce, "N per (m/s)²");
    s.Field("drive", &VehicleController::drive, "which wheels the engine drives");
    s.Field("engineSound", &VehicleController::engineSound, "looping engine sound; volume and pitch follow the revs");
    s.Field("skidSound", &VehicleController::skidSound, "looping tyre squeal while the rear slides");
    s.State("isDrifting", &VehicleController::isDrifting, "the right rear tyre skids sideways by more than 0.25 rad");
    s.State("speed", &VehicleController::speed, "km/h along the heading, negative backwards");
    s.State("gear", &VehicleController::gear, "1 .. 5, -1 reverse");
    s.State("engineRPM", &VehicleController::engineRPM, "engine turns per minute");
    s.State("driftAngle", &VehicleController::driftAngle, "sideways skid at the right rear tyre, rad");
    s.State("isBoosting", &VehicleController::isBoosting, "nitro is burning");
    s.State("autopilot", &VehicleController::autopilot, "the car drives itself along the scene's racing line");
    s.State("steerInput", &VehicleController::steerInput, "-1 .. 1 as the driver holds it");
    s.State("throttleInput", &VehicleController::throttleInput, "0 .. 1");
    s.State("brakeInput", &VehicleController::brakeInput, "0 .. 1");
    s.State("handbrakeInput", &VehicleController::handbrakeInput, "0 .. 1");
    s.State("nitroInput", &VehicleController::nitroInput, "0 .. 1");
}

}  // namespace engine
