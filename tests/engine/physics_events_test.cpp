// Trigger and collision events: once per pair of bodies, exits on removal and switching
// off, a trigger turned solid, and which tags a detector sees.
#include <gtest/gtest.h>

#include "content/car_builder.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_counter.h"
#include "tests/support/test_scene.h"

using namespace engine;

namespace {

// Counts the events an object's components are told about.
class Recorder : public Component {
public:
    int enters = 0, exits = 0, collisions = 0;
    std::vector<std::string> log;
    void OnTriggerEnter(const Collision& c) override {
        ++enters;
        // The entry records the name of the object reported and which of the two tags match, so
        // one line shows what a detector would accept.
        log.push_back("enter " + c.gameObject->name() + (c.CompareTag("Body") ? " Body" : "") +
                      (c.CompareTag("Player") ? " Player" : ""));
    }
    void OnTriggerExit(const Collision& c) override {
        ++exits;
        log.push_back("exit " + c.gameObject->name());
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        log.push_back("hit " + c.gameObject->name());
    }
};

class PhysicsEventsTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so engine has to stay above world:
    // Install needs a finished engine, and world is a reference that can only be bound here.
    PhysicsEventsTest() : world(physics::Install(engine)) {}

    // The position is relative to the parent when there is one. No RigidBody is added, so the box
    // stays where it is unless the test adds one or a parent carries one.
    GameObject* Box(const std::string& name, Vec3 at, Vec3 size, bool trigger, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->localPosition = at;
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    // A ball gliding along +X without gravity.
    GameObject* Glider(const std::string& name, Vec3 at, float speed) {
        GameObject* o = engine.CreateObject(name);
        o->localPosition = at;
        o->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* rb = o->AddComponent<RigidBody>();
        rb->useGravity = false;
        rb->SetVelocity({speed, 0, 0});
        return o;
    }
    void Run(float seconds) {
        // Adding a half before cutting to a whole number rounds to the nearest frame; without it a
        // product just under a whole number would lose one. 0.1 s gives 6 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) engine.Frame(1.f / 60.f);
    }

    Engine engine;
    PhysicsWorld& world;
};

TEST_F(PhysicsEventsTest, ABodyPassingThroughAVolumeEntersAndLeavesOnceAndBothSidesAreTold) {
    auto* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true)->AddComponent<Recorder>();
    auto* ball = Glider("Ball", {-4, 0, 0}, 8)->AddComponent<Recorder>();
    // The ball has a radius of 0.5 and the volume reaches from -1 to 1, so they overlap while the
    // ball is between -1.5 and 1.5. From -4 at speed 8 that is from about 0.3 s to 0.7 s, well
    // within the run.
    Run(1.5f);
    EXPECT_EQ(volume->enters, 1);
    EXPECT_EQ(volume->exits, 1);
    EXPECT_EQ(volume->log.front(), "enter Ball");
    EXPECT_EQ(ball->enters, 1);
    EXPECT_EQ(ball->exits, 1);
    EXPECT_EQ(ball->log.front(), "enter Volume");
}

TEST_F(PhysicsEventsTest, ACarWithSeveralCollidersIsOneEntryThatMatchesItsPartAndItsRoot) {
    auto* volume = Box("Volume", {0, 0, 0}, {3, 3, 3}, true)->AddComponent<Recorder>();
    GameObject* car = engine.CreateObject("Car");
    car->SetTag("Player");
    car->localPosition = {-6, 0, 0};
    auto* rb = car->AddComponent<RigidBody>();
    rb->useGravity = false;
    rb->SetVelocity({8, 0, 0});
    // Body, Roof and Sensor have no RigidBody of their own and belong to the one on the car, which
    // is why they make one entry together rather than one each.
    GameObject* body = Box("Body", {0, 0, 0}, {2, 0.6f, 1}, false, car);
    body->SetTag("Body");
    Box("Roof", {0, 0.5f, 0}, {1, 0.4f, 1}, false, car);
    Box("Sensor", {0, 0, 0}, {4, 1, 3}, true, car);  // its own volume never counts against another
    auto* carSide = car->AddComponent<Recorder>();
    Run(2.f);
    ASSERT_EQ(volume->enters, 1);
    EXPECT_EQ(volume->exits, 1);
    // The name and the first tag come from the part that was hit, the second tag from the car's
    // root: CompareTag accepts either.
    EXPECT_EQ(volume->log.front(), "enter Body Body Player");
    EXPECT_EQ(carSide->enters, 1);
    EXPECT_EQ(carSide->exits, 1);
}

TEST_F(PhysicsEventsTest, RemovingOrSwitchingOffABodyInsideAVolumeEndsItsPair) {
    auto* volume = Box("Volume", {0, 0, 0}, {4, 4, 4}, true)->AddComponent<Recorder>();
    GameObject* a = Glider("A", {0, 0, 0}, 0);
    GameObject* b = Glider("B", {1, 0, 0}, 0);
    Run(0.1f);
    // Both balls start inside the volume, which counts as entering even though no edge was
    // crossed.
    EXPECT_EQ(volume->enters, 2);
    engine.Destroy(a);
    Run(0.1f);
    EXPECT_EQ(volume->exits, 1);
    b->SetActive(false);
    Run(0.1f);
    EXPECT_EQ(volume->exits, 2);
    EXPECT_EQ(world.bodyCount(), 1u);  // only the volume is left in the world
    // Switching the ball on again starts a new pair, so a third entry is expected, though B never
    // moved.
    b->SetActive(true);
    Run(0.1f);
    EXPECT_EQ(volume->enters, 3);
    EXPECT_EQ(volume->log.back(), "enter B");
}

TEST_F(PhysicsEventsTest, ASwitchedOffVolumeTellsItsVisitorsThatTheyLeft) {
    GameObject* volumeObject = Box("Volume", {0, 0, 0}, {4, 4, 4}, true);
    auto* ball = Glider("Ball", {0, 0, 0}, 0)->AddComponent<Recorder>();
    Run(0.1f);
    ASSERT_EQ(ball->enters, 1);
    volumeObject->SetActive(false);
    Run(0.1f);
    EXPECT_EQ(ball->exits, 1);
    // The exit was already told when the volume was switched off; destroying it afterwards must
    // not tell it again.
    engine.Destroy(volumeObject);
    Run(0.1f);
    EXPECT_EQ(ball->exits, 1);
}

TEST_F(PhysicsEventsTest, ATriggerMadeSolidStopsReportingAndStartsColliding) {
    GameObject* crate = Box("Crate", {0, 0, 0}, {2, 2, 2}, true);
    auto* crateSide = crate->AddComponent<Recorder>();
    GameObject* ball = Glider("Ball", {-5, 0, 0}, 6);
    // From -5 at speed 6 the ball covers 9 units and ends near 4, past the far side of the crate.
    Run(1.5f);  // through the trigger
    ASSERT_EQ(crateSide->enters, 1);
    ASSERT_EQ(crateSide->exits, 1);
    EXPECT_GT(ball->position().x, 1.5f);

    crate->GetComponent<BoxCollider>()->isTrigger = false;
    // Changed() comes after the flag is set, so that the physics side takes up the new value
    // before the ball returns.
    crate->GetComponent<BoxCollider>()->Changed();
    ball->GetComponent<RigidBody>()->SetVelocity({-6, 0, 0});
    Run(1.5f);
    EXPECT_EQ(crateSide->enters, 1);
    EXPECT_EQ(crateSide->collisions, 1);
    // The crate ends at 1 and the ball's radius is 0.5, so contact is at 1.5; the limit of 1.4
    // leaves room for a slight overlap. Without a stop the ball would be near -5.
    EXPECT_GT(ball->position().x, 1.4f);  // stopped by the now solid crate
}

TEST_F(PhysicsEventsTest, BodiesAddedAtRunTimeFallAndAreToldOfTheirLanding) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50}, false);
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, true);
    auto* log = crate->AddComponent<Recorder>();
    Run(0.2f);
    EXPECT_FLOAT_EQ(crate->position().y, 3);  // static trigger: nothing happens
    // Changed() is not called here: adding the RigidBody on the next line has to be enough for the
    // crate to become solid and fall.
    crate->GetComponent<BoxCollider>()->isTrigger = false;
    crate->AddComponent<RigidBody>()->mass = 10;
    Run(2.f);
    // The ground's top is at 0 (centre -0.5, height 1), so a crate of height 1 rests with its
    // centre at 0.5.
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
    EXPECT_EQ(log->collisions, 1);
}

TEST_F(PhysicsEventsTest, AKinematicBodyPushesADynamicOneAndFollowsItsTransform) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50}, false);
    GameObject* pusher = Box("Pusher", {-3, 1, 0}, {1, 2, 2}, false);
    pusher->AddComponent<RigidBody>()->isKinematic = true;
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, false);
    crate->AddComponent<RigidBody>()->mass = 5;
    for (int i = 0; i < 120; ++i) {
        // The pusher is moved by its transform alone: 120 frames of 4/60 add up to 8, which takes
        // it from -3 to 5.
        pusher->localPosition.x += 4.f / 60.f;
        engine.Frame(1.f / 60.f);
    }
    EXPECT_NEAR(pusher->position().x, 5, 1e-4);
    // Both boxes reach 0.5 from their centres along x, so a crate pushed ahead of a pusher at 5
    // should be at about 6.
    EXPECT_GT(crate->position().x, 5.5f);
}

TEST_F(PhysicsEventsTest, LayersThatDoNotMeetNeverTouch) {
    GameObject* sensor = Box("Sensor", {0, 0, 0}, {4, 4, 4}, true);
    sensor->SetLayer(layer::kSensor);
    auto* seen = sensor->AddComponent<Recorder>();
    // This ball keeps the default layer and lies inside the sensor from the start, yet only the
    // one on the vehicle layer is reported.
    Glider("Crate", {0, 0, 0}, 0);
    GameObject* car = Glider("Car", {1, 0, 0}, 0);
    car->SetLayer(layer::kVehicle);
    Run(0.1f);
    ASSERT_EQ(seen->enters, 1);
    EXPECT_EQ(seen->log.front(), "enter Car");
}

TEST_F(PhysicsEventsTest, ACopyOfAPrefabJoinsTheWorldWithItsOwnBody) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50}, false);
    GameObject* prefab = Box("Crate", {0, 0, 0}, {1, 1, 1}, false);
    prefab->AddComponent<RigidBody>();
    engine.MakeTemplate(*prefab);
    GameObject* a = engine.Instantiate(*prefab, {0, 2, 0}, {});
    GameObject* b = engine.Instantiate(*prefab, {3, 4, 0}, {});
    Run(2.f);
    EXPECT_NEAR(a->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b->position().x, 3, 0.01f);
    // The ground and the two copies make three.
    EXPECT_EQ(world.bodyCount(), 3u);  // the template has none
}

}  // namespace

namespace {

// The same world from a scene file: a car prefab dropped through a counting gate.
TEST(PhysicsFromSceneFiles, CollidersBodiesAndCountersLoadFromData) {
    Engine engine;
    engine.assets().SetRoot(DRIFT_ASSETS_DIR);
    physics::Install(engine);
    // Physics and the built content have to be in place before the scene is read, since the text
    // below names the collider types and the "Zerar" prefab.
    content::AddBuiltContent(engine);
    testing_support::BuildSceneFromText(engine, R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
        {"name": "Gate", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 6]},
            {"type": "TriggerCounter", "tag": "Player"}]},
        {"name": "Car", "prefab": "Zerar", "position": [0, 6, 0]},
        {"name": "Crate", "position": [10, 3, 0], "components": [
            {"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "mass": 5}]}
    ]})");
    testing_support::RunFor(engine, 3);
    auto* gate = engine.Find("Gate")->GetComponent<engine::TriggerCounter>();
    EXPECT_EQ(gate->entries, 1);  // the car, once, though it has a body box and a sensor
    // The gate spans heights 0 to 2, down to the ground, so the car comes to rest inside it and
    // never leaves. The crate falls at x = 10, beyond the gate's edge at 3.
    EXPECT_EQ(gate->inside, 1);
    EXPECT_NEAR(engine.Find("Crate")->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(engine.Find("Car")->position().y, content::kRestHeight, 0.05f);
}

}  // namespace
