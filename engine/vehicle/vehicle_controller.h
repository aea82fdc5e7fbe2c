#pragma once
// A car: one RigidBody on four WheelColliders, with an engine and automatic gears, brakes,
// a handbrake on the rear wheels, nitro and a fuel tank. The player drives it through the
// input axes while `controlEnabled` is on; an enabled AIRacerController on the same object
// drives it instead; with neither it holds still on its brakes. `isDrifting` is kept set
// while the right rear tyre skids sideways by more than 0.25 rad.
//
// Units: speeds in km/h, torques in N·m, fuel and nitro in the game's units.
#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/core/enum_field.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/line_recovery.h"
#include "engine/vehicle/racing_driver.h"
#include "engine/vehicle/vehicle_input.h"
#include "engine/vehicle/wheel_collider.h"

namespace engine {

enum class DriveWheels { Rear, Front, All };
inline constexpr NamedChoices<DriveWheels, 3> kDriveWheelNames{{"rear", "front", "all"}};

template <>
struct FieldCodec<DriveWheels> {
    static std::string KindName() { return "driven wheels: " + kDriveWheelNames.List(); }
    static std::string Load(DriveWheels& m, const Value& v, LoadContext&) { return kDriveWheelNames.Load(m, v); }
    static std::string Show(DriveWheels m) { return kDriveWheelNames.Show(m); }
    static void Remap(DriveWheels&, const RemapTable&) {}
};

class VehicleController : public Component, public FixedStepListener {
public:
    // ---- what the game reads and sets
    bool controlEnabled = false;
    bool nitroFitted = false;
    float nitroAmount = 0;     // the nitro reserve, burnt while boosting
    float engineTorque = 320;  // N·m at full throttle before the gears
    float brakeTorque = 1400;  // N·m on each front wheel at full brake (rear: 55 %)
    float fuelTank = 40;       // fuel left; burnt while the engine drives, never below 0
    bool isDrifting = false;
    Ref<WheelCollider> FL, FR, RL, RR;
    float idleEngineSoundVolume = 0.35f;
    float minEngineSoundVolume = 0.35f;
    float maxEngineSoundVolume = 1;
    bool engineOffSounds = false;  // the engine keeps sounding while the throttle is off

    // ---- tuning
    float maxSpeed = 200;            // km/h in top gear
    float maxSteerAngle = 35;        // degrees at a standstill
    float highSpeedSteerAngle = 10;  // degrees at 150 km/h and above, for the computer drivers
    float steerSpeed = 200;          // degrees per second the front wheels turn
    // The player's own steering: a key held eases in over steerEaseIn seconds and back over
    // steerEaseOut; the wheels turn from the way the front of the car travels, by a lock that
    // falls from maxSteerAngle to playerHighSpeedLock as the speed rises past lockFallSpeed.
    float steerEaseIn = 0.22f;
    float steerEaseOut = 0.14f;
    float lockFallSpeed = 45;        // km/h where the lock has fallen half way
    float playerHighSpeedLock = 5;   // degrees, approached at high speed
    // A light stability aid for the player and the opponents: a yaw torque that holds the turn
    // rate near what the tyres can carry, released after a pull on the handbrake until the car
    // runs straight.
    float stabilityAid = 1;          // 0 off .. 1 full
    float handbrakeTorque = 3500;    // N·m on each rear wheel
    float fuelConsumption = 0.08f;   // per second at full throttle
    float nitroConsumption = 20;     // per second of boost
    float nitroPower = 1.6f;         // drive while boosting, times the normal
    float airDrag = 0.4f;            // N per (m/s)²
    float downforce = 0.8f;          // N per (m/s)²
    DriveWheels drive = DriveWheels::Rear;
    Ref<AudioSource> engineSound;
    Ref<AudioSource> skidSound;

    // ---- read-outs
    float speed = 0;  // km/h along the car's heading, negative backwards
    int gear = 1;     // 1 .. 5, -1 reverse
    float engineRPM = 0;
    float steerInput = 0, throttleInput = 0, brakeInput = 0, handbrakeInput = 0, nitroInput = 0;
    bool isBoosting = false;
    float driftAngle = 0;  // sideways skid at the right rear tyre, rad
    bool autopilot = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void FixedStep(float dt) override;

    // The player's car drives itself along `path` (drifting through corners); off hands the
    // controls back. Ignored for cars that an AIRacerController drives.
    void SetAutopilot(bool on, RacingLine* path);
    RigidBody* rigidbody() const { return body_.Get(); }
    std::array<WheelCollider*, 4> wheels() const { return {FL.Get(), FR.Get(), RL.Get(), RR.Get()}; }
    bool isPlayerCar() const;
    // What a driver sees of this car now (inside a physics step: the body's current state).
    DriverView DriverViewNow() const;

    // Both wheels of the front or the rear axle lean by `degrees`; null does nothing.
    static void SetFrontCamber(VehicleController* car, float degrees);
    static void SetRearCamber(VehicleController* car, float degrees);
    // The player's car most recently shown or spawned among the active ones, or nullptr.
    static VehicleController* ActivePlayerCar(const Engine& engine);

    static void Describe(Schema<VehicleController>& s);

private:
    VehicleInput ReadControls(const DriverView& view, float dt, bool& ownHands);
    float PlayerSteerTarget(float steer, float kmh, float frontTravel) const;
    void Stabilise(RigidBody& body, const VehicleInput& in, float dt);
    void ShiftGears(float forward, float dt);
    float DriveTorque(float throttle);
    void PoseWheelModels();
    void UpdateSounds();
    void Prepare();

    Ref<RigidBody> body_;
    Ref<AIRacerController> ai_;
    PhysicsWorld* world_ = nullptr;
    std::array<Vec3, 4> mounts_{};   // wheel mounts, local to the car
    std::array<float, 4> loads_{};   // each wheel's share of the weight, N
    bool prepared_ = false;
    float throttle_ = 0;             // eased
    float steer_ = 0;                // the player's steering, eased
    bool handbrakeSlide_ = false;    // the handbrake started the slide under way
    float shiftTimer_ = 0;
    bool reversing_ = false;
    RacingDriver autopilotDriver_;
    LineRecovery autopilotRecovery_;
    Ref<RacingLine> autopilotLine_;
    uint64_t activation_ = 0;
    uint64_t lastFrame_ = 0;
};

}  // namespace engine
