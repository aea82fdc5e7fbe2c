/*
 * Assembles a drivable car as a tree of game objects: a root with the physics and control
 * components, a chassis holding the meshes, wheel models and wheel colliders. One builder object
 * does this in a single pass, filling in the vehicle controller as it goes, so that controller
 * exists before the sounds and wheels are linked to it. The root's origin is raised to the middle
 * of the collision box, while the child groups drop by the same amount and work in heights above
 * the ground. Player and opponent share the path but differ in detail, tags, collider placement
 * and extras. Driving is left switched off in both.
 */
#include "content/car_builder.h"

#include <functional>
#include <string>

#include "content/car_body.h"
#include "content/car_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/render/text_mesh.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/chassis.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_effects.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/core/car_tags.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// Matches the default wheelRadius in CarShape, from which the body's arches are cut; a change to
// one alone leaves the wheels and arches out of step.
constexpr float kWheelRadius = 0.34f;
constexpr float kTravel = 0.1f;
constexpr float kClearance = 0.35f;  // body floor above the ground at rest
// These two size the collision box, not the drawn shell, whose height comes from the shape
// numbers.
constexpr float kBodyHeight = 0.5f, kCabinHeight = 0.42f;
// The car's origin sits in the middle of its body box, so that a ray cast from the car's
// position starts inside the car and does not see it.
constexpr float kLift = kRestHeight;
// 0.35 + (0.5 + 0.42) / 2 = 0.81 above the ground.
constexpr float kShellMiddle = kClearance + (kBodyHeight + kCabinHeight) / 2;
// Floats may differ in the last digits, so the two heights are compared within 1e-5 both ways.
// Changing the rest height, clearance or box heights alone stops the build here.
static_assert(kLift - kShellMiddle < 1e-5f && kShellMiddle - kLift < 1e-5f);
constexpr float kRearGrip = 0.95f;

// Used for one car and then dropped. It keeps references to the engine and the model, so both must
// outlive it, and root_ is null until Build sets it, which the other steps rely on.
class CarMaker {
public:
    CarMaker(engine::Engine& e, const CarModel& model, CarRole role) : e_(e), spec_(model), player_(role == CarRole::Player) {}

    GameObject* Build(GameObject* parent) {
        root_ = e_.CreateObject(spec_.name, parent);
        root_->SetTag(player_ ? game::kPlayerTag : game::kRacerTag);
        root_->SetLayer(engine::layer::kVehicle);
        auto* body = root_->AddComponent<engine::RigidBody>();
        body->mass = spec_.mass;
        // Heights on the root count from its raised origin, so 0.45 above the ground becomes 0.45
        // - 0.81 = -0.36.
        body->centerOfMass = {0, 0.45f - kLift, 0};
        body->canSleep = false;
        auto* car = root_->AddComponent<engine::VehicleController>();
        Tune(*car);
        Sounds(*car);
        Shell();
        Wheels(*car);
        if (player_) {
            Sensor();
        } else {
            // Added disabled, so an opponent stands still until its controller is enabled.
            root_->AddComponent<engine::AIRacerController>()->SetEnabled(false);
        }
        return root_;
    }

private:
    // The tag is dropped for opponents, so a search by part tag finds the player's parts and not
    // theirs. The root does not come through here and is tagged in either role.
    GameObject* Object(const std::string& name, GameObject* parent, Vec3 at, const char* tag = nullptr) {
        GameObject* o = e_.CreateObject(name, parent);
        o->localPosition = at;
        o->SetLayer(engine::layer::kVehicle);
        if (tag && player_) o->SetTag(tag);
        return o;
    }
    // Each object gets its own material even when the mesh is shared, so recolouring or lighting
    // one part leaves the others alone. The renderer is returned so that callers can change its
    // shadow and visibility settings.
    engine::MeshRenderer* Look(GameObject* o, MeshPtr mesh, Color color, float smoothness,
                               Color emission = {0, 0, 0, 1}) {
        auto* m = o->AddComponent<engine::Material>();
        m->color = color;
        m->smoothness = smoothness;
        m->emission = emission;
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->sharedMesh = std::move(mesh);
        return r;
    }
    Color Paint() const {
        if (player_) return {0.619f, 0.619f, 0.619f, 1};
        // The hash is split like a number with mixed digits: 7 reds, 5 greens and 3 blues, 105
        // colours in all. A hash of 100 gives digits 2, 4 and 2, hence red 0.5, green 0.8 and blue
        // 0.85. Two names may share a colour, and std::hash need not give the same value in
        // another build.
        size_t h = std::hash<std::string>{}(spec_.name);
        return {0.3f + 0.6f * static_cast<float>(h % 7) / 6, 0.2f + 0.6f * static_cast<float>(h / 7 % 5) / 4,
                0.25f + 0.6f * static_cast<float>(h / 35 % 3) / 2, 1};
    }

    void Tune(engine::VehicleController& car) {
        car.controlEnabled = false;
        car.engineTorque = spec_.engineTorque;
        car.brakeTorque = spec_.brakeTorque;
        car.maxSpeed = spec_.maxSpeed;
        car.fuelTank = spec_.fuelTank;
        // Derived from the amount, so a model with zero nitro counts as having none fitted.
        car.nitroFitted = spec_.nitro > 0;
        car.nitroAmount = spec_.nitro;
        car.drive = spec_.drive;
    }

    void Sounds(engine::VehicleController& car) {
        auto* engineSound = root_->AddComponent<engine::AudioSource>();
        engineSound->clip = engine::AudioClip::Find("Engine");
        engineSound->loop = true;
        engineSound->spatial = true;
        auto* skid = root_->AddComponent<engine::AudioSource>();
        skid->clip = engine::AudioClip::Find("Skid");
        skid->loop = true;
        skid->spatial = true;
        car.engineSound = engineSound;
        car.skidSound = skid;
    }

    // The visible body and its colliders, under the chassis that leans it.
    void Shell() {
        const CarBody body = BuildCarBody(spec_.Shape(), player_ ? BodyDetail::Full : BodyDetail::Far);
        // Lowered by kLift so that its children can use the body's own coordinates, where y = 0 is
        // the ground.
        GameObject* chassis = Object("Chassis", root_, {0, -kLift, 0});
        chassis->AddComponent<engine::Chassis>()->SetEnabled(false);

        // One box from the floor to the roof holds the car up against the world. The
        // player's sits on the painted "Body" part (what volumes look for); an opponent's on
        // its root, where its AIRacerController is.
        const Vec3 shell{spec_.width, kBodyHeight + kCabinHeight, spec_.length};
        GameObject* paint = Object("Body", chassis, {}, game::kBodyTag);
        Look(paint, body.paint, Paint(), 0.7f);
        auto* box = (player_ ? paint : root_)->AddComponent<engine::BoxCollider>();
        box->size = shell;
        // The paint hangs under the lowered chassis, so the box is raised again: -0.81 + 0.81 = 0.
        // In both roles it is centred on the root and reaches from 0.35 to 1.27 above the ground.
        if (player_) box->center = {0, kLift, 0};

        GameObject* glass = Object("Glass", chassis, {}, game::kGlassTag);
        Look(glass, body.glass, {0, 0, 0, 0.34f}, 0.95f)->castShadows = false;
        Look(Object("Trim", chassis, {}), body.trim, {1, 1, 1, 1}, 0.55f)->castShadows = false;
        Look(Object("Interior", chassis, {}), body.interior, {0.45f, 0.45f, 0.47f, 1}, 0.1f)->castShadows = false;
        Look(Object("Headlights", chassis, {}), body.headlights, {1, 1, 0.95f, 1}, 0.9f, {0.55f, 0.55f, 0.5f, 1})
            ->castShadows = false;
        GameObject* tail = Object("TailLights", chassis, {});
        Look(tail, body.tailLights, {0.75f, 0.05f, 0.04f, 1}, 0.9f, {0.2f, 0.01f, 0.01f, 1})->castShadows = false;
        auto* effects = root_->AddComponent<engine::VehicleEffects>();
        // Look has just added this material, and no other part uses it, so brightening it lights
        // the tail lamps alone.
        effects->brakeLights = tail->GetComponent<engine::Material>();
        const MeshPtr flame = FlameMesh(0.55f, 0.05f);
        // The body gives the right pipe's mouth; the sign of side mirrors it for the left.
        for (float side : {-1.f, 1.f}) {
            GameObject* f = Object(side < 0 ? "NitroFlameL" : "NitroFlameR", chassis,
                                   {side * body.exhaust.x, body.exhaust.y, body.exhaust.z});
            auto* r = Look(f, flame, {1, 1, 1, 0.85f}, 0, {1.2f, 0.6f, 0.25f, 1});
            r->castShadows = false;
            r->receiveShadows = false;
            // Hidden at first; the effects component holds the list through which the flames can
            // be shown.
            f->SetActive(false);
            effects->nitroFlames.push_back(f);
        }

        if (spec_.spoilerMount && player_) Spoilers(chassis, body);

        if (player_) {
            // Placed at the level of the collision box's floor. The projector reaches 0.7 past
            // each side and 0.6 past each end.
            GameObject* shadow = Object("Shadow", chassis, {0, kClearance, 0}, game::kShadowTag);
            auto* glow = shadow->AddComponent<engine::Material>();
            glow->color = {0, 0, 0, 1};
            auto* projector = shadow->AddComponent<engine::Projector>();
            projector->material = glow;
            // A neon glow spills out from under the car onto the road around it.
            projector->width = spec_.width + 1.4f;
            projector->length = spec_.length + 1.2f;
            projector->intensity = 5;
        }
        // Every car carries plates; only the player's are the "Pelak" the garage writes.
        Plate(chassis, "PlateBack", body.plateBack, 0);
        // Turned half round so that it reads from ahead of the car.
        Plate(chassis, "PlateFront", body.plateFront, 180);
    }

    void Plate(GameObject* parent, const char* name, Vec3 at, float yaw) {
        GameObject* plate = Object(name, parent, at, game::kPlateTag);
        plate->localRotation = engine::Quat::AngleAxis(yaw, {0, 1, 0});
        auto* text = plate->AddComponent<engine::TextMesh>();
        text->text = "Kestraline";
        text->characterSize = 0.085f;
        text->color = {0.05f, 0.07f, 0.2f, 1};
    }

    // Hangs all the spoilers on one mount, each sized to this body's boot lid, with their
    // renderers off. Changing spoiler is then a matter of finding a tag and enabling its renderer,
    // with nothing to build.
    void Spoilers(GameObject* chassis, const CarBody& body) {
        GameObject* mount = Object("Spoiler", chassis, body.spoilerMount, game::kSpoilerMountTag);
        for (int i = 1; i <= kSpoilers; ++i) {
            std::string tag = game::SpoilerTag(i);
            GameObject* wing = Object(tag, mount, {}, tag.c_str());
            Look(wing, SpoilerMesh(i, body.deckWidth), {1, 1, 1, 1}, 0.6f)->SetEnabled(false);
        }
    }

    void Wheels(engine::VehicleController& car) {
        // Same sums as the body's axles and halfTrack: a width of 1.8 gives (1.8 - 0.25) / 2 =
        // 0.775. They must stay equal or the wheels leave their arches.
        const float halfBase = spec_.wheelbase / 2, halfTrack = (spec_.width - 0.25f) / 2;
        // The collider mounts at 0.34 + 0.05 = 0.39, half the suspension travel above the wheel's
        // centre at rest.
        const float mountY = kWheelRadius + kTravel / 2;
        GameObject* models = Object("WheelModel", root_, {0, -kLift, 0}, game::kWheelModelsTag);
        GameObject* colliders = Object("Wheels", root_, {0, -kLift, 0});
        // Opponents show one style and have no use for the others.
        const int styles = player_ ? kWheelStyles : 1;
        std::vector<MeshPtr> meshes;
        // Made once per style and shared by the four corners; style numbers start at 1, so style s
        // is at index s - 1.
        for (int style = 1; style <= styles; ++style) meshes.push_back(WheelMesh(style, kWheelRadius));
        struct Corner {
            const char* name;
            Vec3 at;
            engine::Ref<engine::WheelCollider>* slot;
        };
        // Left is negative x and front is positive z. Each slot points into the controller, and
        // the loop stores the finished collider there.
        const Corner corners[] = {{"FL", {-halfTrack, mountY, halfBase}, &car.FL},
                                  {"FR", {halfTrack, mountY, halfBase}, &car.FR},
                                  {"RL", {-halfTrack, mountY, -halfBase}, &car.RL},
                                  {"RR", {halfTrack, mountY, -halfBase}, &car.RR}};
        for (const Corner& c : corners) {
            // Taking the half travel off again puts the model's centre at 0.34, one radius up, so
            // the tyre just touches the ground.
            GameObject* pivot = Object(c.name, models, c.at - Vec3{0, kTravel / 2, 0});
            for (int style = 1; style <= styles; ++style) {
                std::string tag = game::WheelStyleTag(style);
                GameObject* model = Object(tag, pivot, {}, tag.c_str());
                auto* r = Look(model, meshes[size_t(style - 1)], {1, 1, 1, 1}, 0.6f);
                // The wheel's face looks out on both sides of the car.
                r->size = {c.at.x < 0 ? -1.f : 1.f, 1, 1};
                // Seen from afar, an opponent's wheels add nothing to the shadow its body casts.
                r->castShadows = player_;
                // An opponent's single style shows at once; the player's styles all start hidden
                // until one is chosen.
                r->SetEnabled(!player_ && style == 1);
            }
            GameObject* wheel = Object(c.name, colliders, c.at);
            auto* collider = wheel->AddComponent<engine::WheelCollider>();
            collider->radius = kWheelRadius;
            collider->suspensionDistance = kTravel;
            // Links the two trees: the collider knows the pivot, and whichever style is shown
            // hangs under it.
            collider->model = pivot;
            // A little less grip at the back lets the player's tail come round under power;
            // opponents keep theirs, so they stay steady under braking.
            if (c.at.z < 0 && player_) collider->grip = kRearGrip;
            *c.slot = collider;
        }
    }

    // A trigger box reaching 1.5 past the car on every side and from the ground to 1.6 up. It is
    // created directly, not through Object, because that would put it on the vehicle layer.
    void Sensor() {
        GameObject* sensor = e_.CreateObject("Sensor", root_);
        sensor->SetLayer(engine::layer::kSensor);
        auto* volume = sensor->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {spec_.width + 3, 1.6f, spec_.length + 3};
        volume->center = {0, 0.8f - kLift, 0};
    }

    engine::Engine& e_;
    const CarModel& spec_;
    bool player_;
    GameObject* root_ = nullptr;
};

}  // namespace

// Returns the root of a car that is complete but idle: control, chassis lean and the opponent's
// driver are all disabled, and the player's wheels and spoilers are not yet visible.
GameObject* BuildCar(engine::Engine& engine, const CarModel& model, CarRole role, GameObject* parent) {
    return CarMaker(engine, model, role).Build(parent);
}

}  // namespace content
