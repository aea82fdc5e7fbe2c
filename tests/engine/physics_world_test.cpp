// Ray casts, fixed steps of scaled time, and repeatability of the physics world.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// Tests built on this fixture start with an empty engine that has a physics world installed.
// Objects made through Box carry a collider and no rigid body, so they stand still unless a test
// adds one.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // Install needs a finished engine, and members are built in the order they are declared, so
    // `engine` has to stay above `world`.
    PhysicsWorldTest() : world(physics::Install(engine)) {}
    // `at` is the middle of the box and `size` its full edge lengths: the ground at y -0.5 with
    // height 1 has its top at y 0. The position is local, which equals the world position until a
    // test gives the object a parent.
    GameObject* Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
        GameObject* o = engine.CreateObject(name);
        o->localPosition = at;
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    Engine engine;
    PhysicsWorld& world;
};

TEST_F(PhysicsWorldTest, InstallingTwiceGivesTheSameWorld) {
    EXPECT_EQ(&physics::Install(engine), &world);
    EXPECT_EQ(physics::World(engine), &world);
}

TEST_F(PhysicsWorldTest, RaysFindTheNearestSolidAndSkipWhatTheyStartIn) {
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    Box("Crate", {0, 1, 0}, {2, 2, 2});
    Box("Volume", {0, 5, 0}, {4, 2, 4}, true);
    GameObject* ball = engine.CreateObject("Ball");
    ball->localPosition = {10, 1, 0};
    ball->AddComponent<SphereCollider>()->radius = 1;
    // No frame runs in this test, so the new colliders are handed to the world here, before the
    // first ray.
    world.SyncNow();

    struct Case {
        const char* what;
        Vec3 origin, direction;
        float length;
        bool triggers;
        const char* hitName;  // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    // The crate spans y 0 to 2, so a ray from y 10 meets it after 8, and one of length 7.5 ends at
    // 2.5, just above it. The volume's top is at y 6, a distance of 4 even though that direction
    // has length 2: distances are in world units, not multiples of the direction. The ball's
    // surface nearest to x 20 is at x 11, hence 9.
    const Case cases[] = {
        {"down onto the crate", {0, 10, 0}, {0, -1, 0}, 20, false, "Crate", 8, {0, 1, 0}},
        {"down onto the volume when asked", {0, 10, 0}, {0, -2, 0}, 20, true, "Volume", 4, {0, 1, 0}},
        {"too short", {0, 10, 0}, {0, -1, 0}, 7.5f, false, nullptr, 0, {}},
        {"from inside the crate to the ground", {0, 1, 0}, {0, -1, 0}, 5, false, "Ground", 1, {0, 1, 0}},
        {"sideways into the crate", {-5, 1, 0}, {1, 0, 0}, kUnlimited, false, "Crate", 4, {-1, 0, 0}},
        {"sideways into the ball", {20, 1, 0}, {-1, 0, 0}, kUnlimited, false, "Ball", 9, {1, 0, 0}},
        {"past everything", {0, 10, 0}, {0, 1, 0}, kUnlimited, false, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        RaycastQuery q;
        q.hitTriggers = c.triggers;
        bool got = world.Raycast(c.origin, c.direction, c.length, hit, q);
        // This one is an assertion that ends the test, because a hit that was wrongly missed would
        // leave no object to read a name from below.
        ASSERT_EQ(got, c.hitName != nullptr) << c.what;
        if (!got) continue;
        EXPECT_EQ(hit.gameObject->name(), c.hitName) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4) << c.what;
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4) << c.what;
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4) << c.what;
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4) << c.what;
    }
}

TEST_F(PhysicsWorldTest, RaysSeeMeshesAndCanIgnoreABodyAndLayers) {
    GameObject* ramp = engine.CreateObject("Ramp");
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // The ramp climbs from y 0 at z -5 to y 2 at z 5, so its surface is at y 1 under the ray at z
    // 0.
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 2, 5}, {-5, 2, 5}};
    // The winding makes both triangles face up: the edges 0 to 2 and 0 to 1 have the cross product
    // (0, 100, -20), which leans toward -z as the normal checks below expect.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    GameObject* car = Box("Car", {0, 3, 0}, {1, 1, 1});
    auto* carBody = car->AddComponent<RigidBody>();
    // Without this the car would start to fall in the frame that runs further down.
    carBody->useGravity = false;
    world.SyncNow();

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.gameObject, car);
    EXPECT_EQ(hit.rigidbody, carBody);
    // With the car's body ignored, the same ray has to go on to the ramp behind it and not simply
    // report a miss.
    RaycastQuery ignoreCar;
    ignoreCar.ignore = carBody;
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit, ignoreCar));
    EXPECT_EQ(hit.gameObject, ramp);
    EXPECT_NEAR(hit.point.y, 1, 1e-4);
    EXPECT_GT(hit.normal.y, 0.9f);
    EXPECT_LT(hit.normal.z, 0);

    car->SetLayer(layer::kIgnoreRaycast);
    // The layer change reaches the world through an ordinary frame here, without SyncNow. The
    // query after it is the default one, which leaves out this layer.
    engine.Frame(1.f / 60.f);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.gameObject, ramp);
}

// Drops a ball and reports how far it fell in one second of real time.
float FallInOneSecond(float fixedStep, float timeScale, float frameDt) {
    // A new engine for each run keeps leftover step time and the time scale of one run out of the
    // next.
    Engine e;
    auto& w = physics::Install(e);
    w.SetFixedTimeStep(fixedStep);
    e.SetTimeScale(timeScale);
    GameObject* ball = e.CreateObject("Ball");
    ball->localPosition = {0, 100, 0};
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<RigidBody>();
    // Adding 0.5 before the cast rounds to the nearest count. Otherwise 1 / (1/60) could come out
    // a hair below 60 and lose a frame.
    for (int i = 0, n = static_cast<int>(1 / frameDt + 0.5f); i < n; ++i) e.Frame(frameDt);
    return 100 - ball->position().y;
}

TEST(PhysicsSteps, ScaledTimeInFixedStepsAtEitherRate) {
    float full = FallInOneSecond(1.f / 60, 1, 1.f / 60);
    // Half of 9.81 is about 4.9 units. The tolerance leaves room for the difference between the
    // formula and motion added up in steps.
    EXPECT_NEAR(full, 0.5f * 9.81f, 0.25f);
    EXPECT_NEAR(FallInOneSecond(1.f / 120, 1, 1.f / 60), full, 0.1f);
    // Frames of 1/30 hold two steps of 1/60 each, so a slower picture must not change the fall.
    EXPECT_NEAR(FallInOneSecond(1.f / 60, 1, 1.f / 30), full, 0.1f);
    // Half the game time in a real second: a quarter of the fall from rest.
    EXPECT_NEAR(FallInOneSecond(1.f / 60, 0.5f, 1.f / 60), full / 4, 0.1f);
}

TEST(PhysicsSteps, StepsFollowTheAccumulatedTime) {
    Engine e;
    auto& w = physics::Install(e);
    w.SetFixedTimeStep(1.f / 120);
    // One second in steps of 1/120 makes exactly 120, two for each frame; a step lost or gained
    // through rounding would fail the test.
    for (int i = 0; i < 60; ++i) e.Frame(1.f / 60);
    EXPECT_EQ(w.stepCount(), 120u);
    e.SetTimeScale(0.5f);
    // At half speed these 60 frames are worth half a second, which adds 60 steps. At scale 0 no
    // time builds up and the count stays at 180.
    for (int i = 0; i < 60; ++i) e.Frame(1.f / 60);
    EXPECT_EQ(w.stepCount(), 180u);
    e.SetTimeScale(0);
    e.Frame(1.f / 60);
    EXPECT_EQ(w.stepCount(), 180u);
}

}  // namespace

namespace {

// Static geometry costs nothing while it stands still, so the world must hear of every change.
TEST_F(PhysicsWorldTest, StaticCollidersFollowWhatCodeDoesToThem) {
    GameObject* block = engine.CreateObject("Block");
    GameObject* wall = Box("Wall", {0, 0, 0}, {2, 2, 2});
    wall->SetParent(block);
    // SyncNow comes first, so a change made just before the call is seen without running a frame.
    // Only the wall counts as a hit.
    auto hitAt = [&](float x) {
        world.SyncNow();
        RaycastHit hit;
        return world.Raycast({x, 10, 0}, {0, -1, 0}, 20, hit) && hit.gameObject == wall;
    };
    ASSERT_TRUE(hitAt(0));

    block->SetActive(false);
    EXPECT_FALSE(hitAt(0)) << "switched off with its parent";
    block->SetActive(true);
    EXPECT_TRUE(hitAt(0)) << "back on";

    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(hitAt(0)) << "collider disabled";
    wall->GetComponent<BoxCollider>()->SetEnabled(true);

    block->SetPosition({10, 0, 0});
    EXPECT_FALSE(hitAt(0)) << "moved away with its parent";
    EXPECT_TRUE(hitAt(10)) << "found where it went";

    // Writing the field moves nothing in the world by itself; TransformChanged reports it. The
    // wall's place is now the parent's 10 plus its own 5, so x 15.
    wall->localPosition = {5, 0, 0};
    wall->TransformChanged();
    EXPECT_TRUE(hitAt(15)) << "moved by writing its transform";

    // The size is a plain field too, so Changed has to follow. A width of 40 around x 15 reaches
    // from -5 to 35 and takes in x 30, where the old wall ended at 16.
    wall->GetComponent<BoxCollider>()->size = {40, 2, 2};
    wall->GetComponent<BoxCollider>()->Changed();
    EXPECT_TRUE(hitAt(30)) << "grown";

    // Destroying the parent takes the wall along, and the frame after it lets the world drop the
    // body.
    engine.Destroy(block);
    engine.Frame(1.f / 60.f);
    EXPECT_FALSE(hitAt(15)) << "removed";
    EXPECT_EQ(world.bodyCount(), 0u);
}

// A map's props arrive in one frame, row after row, and go into the broadphase together.
TEST_F(PhysicsWorldTest, AMapAddedInOneFrameIsWhollyThereForRaysAndBodies) {
    constexpr int kSide = 48;
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    std::vector<GameObject*> props;
    // Props are stored row by row, so prop i stands in column i % kSide and row i / kSide; the
    // loops below turn an index back into a position that way.
    auto addRows = [&](int from, int to) {
        for (int row = from; row < to; ++row) {
            GameObject* block = engine.CreateObject("Row");
            block->localPosition = {0, 0, row * 3.f};
            for (int col = 0; col < kSide; ++col) {
                GameObject* prop = engine.CreateObject("Prop", block);
                prop->localPosition = {col * 3.f, 1, 0};
                prop->AddComponent<BoxCollider>()->size = {1, 2, 1};
                props.push_back(prop);
            }
        }
    };
    addRows(0, kSide);
    // The crate is above column 11 of row 10, which is prop 491. Neither stride below lands on it:
    // 491 leaves 1 when divided by 7, and 489 is no multiple of 11.
    GameObject* crate = Box("Crate", {33, 6, 30}, {1, 1, 1});  // over a prop the rays below skip
    crate->AddComponent<RigidBody>();
    auto hitAt = [&](float x, float z) -> GameObject* {
        RaycastHit hit;
        return world.Raycast({x, 10, z}, {0, -1, 0}, 20, hit) ? hit.gameObject : nullptr;
    };
    world.SyncNow();
    for (int i = 0; i < kSide * kSide; i += 7) {
        float x = (i % kSide) * 3.f, z = (i / kSide) * 3.f;
        ASSERT_EQ(hitAt(x, z), props[i]) << "prop " << i;
        // Props are 1 wide and 3 apart, so x + 1.5 is the middle of the gap.
        ASSERT_EQ(hitAt(x + 1.5f, z)->name(), "Ground") << "beside prop " << i;
    }

    for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);
    // The prop's top is at y 2 and half the crate's height is 0.5, so it rests at 2.5. Two seconds
    // are ample for a drop of 3.5.
    EXPECT_NEAR(crate->position().y, 2.5f, 0.05f) << "landed on the prop below it";
    EXPECT_NEAR(crate->position().x, 33, 0.05f);

    // Later frames change the map a little: one prop goes, one moves, a new one comes...
    engine.Destroy(props[0]);
    props[1]->SetPosition({-10, 1, -10});
    GameObject* added = Box("Added", {-20, 1, -20}, {1, 2, 1});
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(hitAt(0, 0)->name(), "Ground");
    EXPECT_EQ(hitAt(3, 0)->name(), "Ground");
    EXPECT_EQ(hitAt(-10, -10), props[1]);
    EXPECT_EQ(hitAt(-20, -20), added);
    EXPECT_EQ(hitAt(6, 0), props[2]);
    // ... or a lot: a district as large as half the map.
    addRows(kSide, kSide + kSide / 2);
    engine.Frame(1.f / 60.f);
    // Counting starts at 2 because prop 0 is destroyed, its pointer no longer usable, and prop 1
    // has moved away.
    for (size_t i = 2; i < props.size(); i += 11) {
        float x = (i % kSide) * 3.f, z = (i / kSide) * 3.f;
        ASSERT_EQ(hitAt(x, z), props[i]) << "prop " << i;
    }
    EXPECT_EQ(hitAt(-20, -20), added);
}

TEST_F(PhysicsWorldTest, CollidersBelowABodySwitchedOffStandStillOnTheirOwn) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject* cart = engine.CreateObject("Cart");
    cart->localPosition = {0, 5, 0};
    auto* body = cart->AddComponent<RigidBody>();
    GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
    // The crate takes its place from the cart, with its own local position still zero, so both
    // centres coincide.
    crate->SetParent(cart);
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(world.bodyCount(), 2u);  // the ground and the cart with its crate

    body->SetEnabled(false);
    for (int i = 0; i < 60; ++i) engine.Frame(1.f / 60.f);
    EXPECT_EQ(world.bodyCount(), 2u);  // the ground and the crate on its own
    // The tolerance covers the one frame of falling before the body was switched off. Sixty more
    // would have dropped the cart by almost 5.
    EXPECT_NEAR(cart->position().y, 5, 0.2f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.gameObject, crate);

    body->SetEnabled(true);
    for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);
    // The crate's half height keeps the cart's centre 0.5 above the ground.
    EXPECT_NEAR(cart->position().y, 0.5f, 0.1f) << "falls again with its crate";
}

}  // namespace
