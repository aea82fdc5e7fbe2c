// Two engines in one process share nothing: handles, component classes, prefabs, data tables
// and physics are each engine's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/data/assets.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/probe.h"
#include "tests/support/test_scene.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Ref;

// Keeps two engines alive in one process, changes one and looks for traces in the other. The tests
// go from handles, through registries and asset tables, to physics worlds. The first holds one
// engine by pointer so that it can be torn down while the other still has live objects.
TEST(TwoEngines, HandlesAreEachEnginesOwnAndReadEmptyOnceTheTargetIsGone) {
    auto a = std::make_unique<Engine>();
    Engine b;
    GameObject* inA = a->CreateObject("Same");
    GameObject* inB = b.CreateObject("Same");
    // The first object of each engine takes the same slot; the handles still tell them apart.
    ASSERT_EQ(inA->Id(), inB->Id());
    Ref<GameObject> refA = inA, refB = inB;
    EXPECT_EQ(refA.Get(), inA);
    EXPECT_EQ(refB.Get(), inB);
    EXPECT_FALSE(refA == refB);

    b.Destroy(inB);
    // The object is expected to be gone only after a frame has followed Destroy.
    b.Frame(1 / 60.f);
    EXPECT_EQ(refB.Get(), nullptr) << "gone from its engine";
    EXPECT_EQ(refA.Get(), inA) << "the other engine's object is untouched";
    GameObject* again = b.CreateObject("Again");  // reuses the slot, with a new generation
    // The old handle must stay empty although its slot is in use again; otherwise it would quietly
    // hand out a different object.
    EXPECT_EQ(refB.Get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(again).Get(), again);
    EXPECT_EQ(b.FindPath("Same"), nullptr);
    a.reset();
    EXPECT_EQ(b.FindPath("Again"), again) << "an engine going away leaves the other alone";
}

TEST(TwoEngines, ClassesPrefabsAndTablesAreNotShared) {
    Engine a, b;
    testing_support::RegisterTestComponents(a);
    EXPECT_NE(a.types().Find("Probe"), nullptr);
    EXPECT_EQ(b.types().Find("Probe"), nullptr) << "a class registered in one engine";
    EXPECT_NE(b.types().Find("BoxCollider"), nullptr) << "every engine knows the engine's own classes";

    a.prefabs().Register("Crate", [](Engine& e, GameObject* parent, std::string&) { return e.CreateObject("Crate", parent); });
    EXPECT_TRUE(a.prefabs().Has("Crate"));
    EXPECT_FALSE(b.prefabs().Has("Crate"));

    testing_support::TempDir one, two;
    // Both folders get a file of the same relative name with a different row, such as {"cars":
    // [{"name": "Zerar"}]}. A table cache shared by name alone would give both engines the same
    // row and fail the checks below.
    for (auto [dir, name] : {std::pair{&one, "Zerar"}, std::pair{&two, "Car_20"}}) {
        std::filesystem::create_directories(dir->path + "/tables");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a table is loaded from it.
        std::ofstream(dir->File("tables/cars.json")) << R"({"cars": [{"name": ")" << name << R"("}]})";
    }
    a.assets().SetRoot(one.path);
    b.assets().SetRoot(two.path);
    std::string error;
    const engine::Value* rowsA = a.assets().LoadTable("cars", error);
    const engine::Value* rowsB = b.assets().LoadTable("cars", error);
    ASSERT_TRUE(rowsA && rowsB) << error;
    EXPECT_EQ(rowsA->items()[0].Find("name")->AsString(), "Zerar");
    EXPECT_EQ(rowsB->items()[0].Find("name")->AsString(), "Car_20");
}

TEST(TwoEngines, PhysicsRunsSideBySide) {
    Engine a, b;
    for (Engine* e : {&a, &b}) {
        engine::physics::Install(*e);
        GameObject* ground = e->CreateObject("Ground");
        // The slab is 1 thick and centred at -0.5, so its top lies at y = 0 and the crate's centre
        // should come to rest at 0.5.
        ground->localPosition = {0, -0.5f, 0};
        ground->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};
    }
    GameObject* crate = a.CreateObject("Crate");
    crate->localPosition = {0, 3, 0};
    crate->AddComponent<engine::BoxCollider>();
    crate->AddComponent<engine::RigidBody>();
    // Two seconds of frames, stepped in turn, give the crate time to fall from 3 and settle while
    // the other world runs too.
    for (int i = 0; i < 120; ++i) {
        a.Frame(1 / 60.f);
        b.Frame(1 / 60.f);
    }
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
    // The ground counts as a body without a RigidBody: ground and crate make two here, the ground
    // alone makes one in the other engine.
    EXPECT_EQ(engine::physics::World(a)->bodyCount(), 2u);
    EXPECT_EQ(engine::physics::World(b)->bodyCount(), 1u);
}

}  // namespace
