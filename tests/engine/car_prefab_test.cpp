// The cars built from the car table: the tagged parts the garage and the levels look for,
// the opponents' version, and the Test Track around one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/car_builder.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/render/text_mesh.h"
#include "engine/vehicle/ai_racer_controller.h"
#include "engine/vehicle/chassis.h"
#include "engine/vehicle/racing_line.h"
#include "engine/vehicle/vehicle_controller.h"
#include "tests/support/test_scene.h"

using namespace engine;

namespace {

// Collects the objects with this tag, the root itself included, each parent before its children.
// The walk is a std::function because the lambda has to call itself.
std::vector<GameObject*> Tagged(GameObject* root, const std::string& tag) {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (o->CompareTag(tag)) out.push_back(o);
        for (GameObject* c : o->children()) walk(c);
    };
    walk(root);
    return out;
}

// An object without a renderer counts as off. The checks that wheels and spoilers are hidden
// therefore also pass when a part has no MeshRenderer at all.
bool RendererOn(GameObject* o) {
    auto* r = o->GetComponent<MeshRenderer>();
    return r && r->enabled();
}

class CarPrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.assets().SetRoot(DRIFT_ASSETS_DIR);
        std::string error;
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // the table having been read.
        ASSERT_TRUE(content::ReadCarTable(engine.assets(), cars, error)) << error;
        content::AddBuiltContent(engine);
    }
    GameObject* Build(const std::string& prefab) {
        std::string error;
        // On failure this records the error and returns null. Callers assert on the pointer before
        // they use it.
        GameObject* o = engine.prefabs().Build(engine, prefab, nullptr, error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    Engine engine;
    std::vector<content::CarModel> cars;
};

TEST_F(CarPrefabTest, EveryCarOfTheTableIsAPrefabWithThePartsTheGameLooksFor) {
    ASSERT_FALSE(cars.empty());
    ASSERT_LE(cars.size(), 25u);
    for (const content::CarModel& model : cars) {
        SCOPED_TRACE(model.name);
        GameObject* car = Build(model.name);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), model.name);
        EXPECT_TRUE(car->CompareTag("Player"));

        auto* controller = car->GetComponent<VehicleController>();
        ASSERT_NE(controller, nullptr);
        // A built car does not answer to the controls until something gives it control, as the
        // Test Track does for its own car.
        EXPECT_FALSE(controller->controlEnabled);
        EXPECT_EQ(controller->engineTorque, model.engineTorque);
        EXPECT_EQ(controller->fuelTank, model.fuelTank);
        // There is no separate column for this: a car counts as fitted when its nitro amount is
        // above zero.
        EXPECT_EQ(controller->nitroFitted, model.nitro > 0);
        EXPECT_EQ(controller->nitroAmount, model.nitro);
        for (WheelCollider* w : controller->wheels()) {
            ASSERT_NE(w, nullptr);
            EXPECT_FLOAT_EQ(w->suspensionDistance, 0.1f);
        }
        EXPECT_EQ(car->GetComponent<RigidBody>()->mass, model.mass);
        for (Chassis* c : car->GetComponentsInChildren<Chassis>(true)) EXPECT_FALSE(c->enabled());

        auto bodies = Tagged(car, "Body");
        ASSERT_GE(bodies.size(), 1u);
        for (GameObject* b : bodies) EXPECT_TRUE(RendererOn(b));
        // What trigger volumes meet is tagged "Body" itself, on a body tagged "Player".
        for (BoxCollider* c : car->GetComponentsInChildren<BoxCollider>(true))
            if (!c->isTrigger) {
                EXPECT_TRUE(c->gameObject()->CompareTag("Body")) << c->gameObject()->Path();
            }
        EXPECT_EQ(Tagged(car, "Glass").size(), 1u);
        auto shadows = Tagged(car, "Shadow");
        ASSERT_EQ(shadows.size(), 1u);
        EXPECT_NE(shadows[0]->GetComponent<Projector>(), nullptr);
        auto plates = Tagged(car, "Pelak");
        ASSERT_GE(plates.size(), 1u);
        for (GameObject* p : plates) EXPECT_NE(p->GetComponent<TextMesh>(), nullptr);

        auto wheelModel = Tagged(car, "WheelModel");
        // One object holds the wheels of all the styles. The search below starts from it, so a
        // wheel model placed elsewhere in the car would not be counted.
        ASSERT_EQ(wheelModel.size(), 1u);
        for (int style = 1; style <= content::kWheelStyles; ++style) {
            auto models = Tagged(wheelModel[0], "Wheel" + std::to_string(style));
            EXPECT_EQ(models.size(), 4u) << style;
            // The styles are all present at once and all hidden, so showing one means switching on
            // its four renderers.
            for (GameObject* m : models) EXPECT_FALSE(RendererOn(m));
        }
        // The mount decides about the whole set: with it the car has one holder and one hidden
        // model of each spoiler, without it none of them.
        EXPECT_EQ(Tagged(car, "Spoiler").size(), model.spoilerMount ? 1u : 0u);
        for (int i = 1; i <= content::kSpoilers; ++i) {
            auto spoilers = Tagged(car, "Spoiler" + std::to_string(i));
            EXPECT_EQ(spoilers.size(), model.spoilerMount ? 1u : 0u) << i;
            for (GameObject* s : spoilers) EXPECT_FALSE(RendererOn(s));
        }
    }
}

TEST_F(CarPrefabTest, AnOpponentCarriesNoneOfThePlayersTags) {
    // The opponent's version is registered under the car's name with " Racer" added.
    GameObject* racer = Build(cars.front().name + " Racer");
    ASSERT_NE(racer, nullptr);
    EXPECT_TRUE(racer->CompareTag("Racer"));
    // The garage and the levels find the player's parts by these tags. If an opponent carried one,
    // a search by tag could return its part instead.
    for (const char* tag : {"Player", "Body", "Glass", "Shadow", "Pelak", "WheelModel", "Wheel1", "Spoiler"})
        EXPECT_TRUE(Tagged(racer, tag).empty()) << tag;
    auto* ai = racer->GetComponent<AIRacerController>();
    ASSERT_NE(ai, nullptr);
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(racer->GetComponent<VehicleController>()->controlEnabled);
}

TEST(CarTable, ABrokenRowIsRefusedWithItsRowAndColumn) {
    testing_support::TempDir temp;
    const std::string dir = temp.path;
    // ReadCarTable looks for tables/cars.json under the assets root, so the temporary folder needs
    // the same layout.
    std::filesystem::create_directories(dir + "/tables");
    {
        // The block closes the file, and so writes it out, before the table is read.
        std::ofstream f(dir + "/tables/cars.json");
        // The mass is text where a number is needed. Rows are counted from 0, so the only row is
        // reported as row 0.
        f << R"({"cars": [{"name": "A", "price": 0, "spoilerMount": true, "mass": "heavy"}]})";
    }
    Assets assets(dir);
    std::vector<content::CarModel> cars;
    std::string error;
    EXPECT_FALSE(content::ReadCarTable(assets, cars, error));
    EXPECT_NE(error.find("row 0"), std::string::npos) << error;
    EXPECT_NE(error.find("\"mass\""), std::string::npos) << error;
}

TEST(TestTrackScene, HasItsLoopGateRampBoxesAndOneDrivablePlayerCar) {
    Engine engine;
    engine.assets().SetRoot(DRIFT_ASSETS_DIR);
    physics::Install(engine);
    content::AddBuiltContent(engine);
    ASSERT_TRUE(engine.HasScene("Test Track"));
    engine.LoadSceneNow("Test Track");
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.sceneName(), "Test Track");
    auto cars = engine.FindObjectsOfType<VehicleController>();
    // Exactly one vehicle in the scene, which also rules out opponents on the Test Track.
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_TRUE(cars[0]->controlEnabled);
    EXPECT_TRUE(cars[0]->gameObject()->CompareTag("Player"));
    RacingLine* line = engine.FindObjectOfType<RacingLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->length(), 250);
    for (const char* name : {"Ground", "Ramp", "Gate", "Boxes"}) EXPECT_NE(engine.Find(name), nullptr) << name;
    // The car stands on the start line, on the loop.
    Vec3 at = cars[0]->gameObject()->position();
    // The car's origin lies above the road, so its height is removed. Otherwise it would count
    // towards the half metre allowed between the car and the line.
    at.y = 0;
    EXPECT_LT(Distance(at, line->PointAt(line->Project(at))), 0.5f);
}

}  // namespace
