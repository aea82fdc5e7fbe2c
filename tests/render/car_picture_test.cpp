// Pictures of the cars: every car's own shape, the wheel styles and the spoilers each
// changing what the player sees; and the pictures of them for the documentation.
#include <cmath>
#include <algorithm>
#include <functional>

#include "content/car_parts.h"
#include "content/content.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/render/picture.h"
#include "tests/render/showroom.h"
#include "tests/render/window_fixture.h"

namespace render_test {
namespace {

// Places cars and loose wheels on a bare stage, draws single frames, and either compares them
// pixel by pixel or saves them. The fixture builds the stage and opens the window; a test then
// aims the stage's eye, places a car and asks for a frame. The comparing tests hold the camera
// still within a set of pictures, so what differs is the car or part that was swapped. The
// documentation test destroys one layout before it builds the next.
class CarPicture : public WindowFixture {
protected:
    Showroom room;
    void SetUp() override {
        SetUpGame();
        room = BuildShowroom(engine);
        OpenWindow();
    }
    // Which pixels of `img` differ from the empty stage `empty`.
    static std::vector<bool> Mask(const engine::TextureImage& img, const engine::TextureImage& empty) {
        // A pixel counts when its most changed colour channel differs by more than 24: a change of
        // 24 is still stage, 25 is car. Alpha is left out. Both pictures must have the same size,
        // as one index reads both.
        std::vector<bool> m(size_t(img.width) * size_t(img.height));
        for (size_t i = 0; i < m.size(); ++i) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(img.rgba[i * 4 + c]) - int(empty.rgba[i * 4 + c])));
            m[i] = d > 24;
        }
        return m;
    }
    // Counts the pixels covered by just one of the two shapes, so equal outlines give 0 whatever
    // their colours. Both masks must be equally long.
    static int Xor(const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }
    // Shows only the renderers of `car` tagged `tag` among those tagged like it (prefix).
    static void ShowOnly(engine::GameObject* car, const std::string& prefix, const std::string& tag) {
        for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const std::string& t = r->gameObject()->tag();
            // The tag must begin with the prefix and be longer than it. With prefix Wheel and tag
            // Wheel2, Wheel2 is turned on and Wheel3 off, while a plain Wheel or a Body keeps its
            // state.
            if (t.rfind(prefix, 0) == 0 && t != prefix) r->SetEnabled(t == tag);
        }
    }
    // Every picture differs from every other by more than `pixels`.
    static void AllDiffer(const std::vector<engine::TextureImage>& shots, int pixels, const char* what) {
        for (size_t i = 0; i < shots.size(); ++i)
            for (size_t j = i + 1; j < shots.size(); ++j)
                EXPECT_GT(Compare(shots[i], shots[j], 16).count, pixels) << what << " " << i << " and " << j << " look alike";
    }
};

TEST_F(CarPicture, EachCarsSideViewIsAShapeOfItsOwn) {
    LookAt(room.eye, {11, 1.1f, 0}, {0, 0.75f, 0});
    // Taken before the first car is placed, from the camera place all the side views share. Moving
    // the camera later would make the stage itself show up in the masks.
    const engine::TextureImage empty = Frames(1);
    std::vector<std::vector<bool>> shapes;
    std::vector<std::string> names;
    for (const content::CarModel& model : TableCars()) {
        engine::GameObject* car = PlaceCar(engine, model, {});
        shapes.push_back(Mask(Frames(1), empty));
        names.push_back(model.name);
        engine.Destroy(car);
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        int area = int(std::count(shapes[i].begin(), shapes[i].end(), true));
        EXPECT_GT(area, kWidth * kHeight / 40) << names[i] << " is too small to see";
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_GT(Xor(shapes[i], shapes[j]), 1500) << names[i] << " and " << names[j] << " have the same outline";
    }
}

TEST_F(CarPicture, EachWheelStyleAndEachSpoilerChangesThePicture) {
    const content::CarModel model = TableCars().front();
    ASSERT_TRUE(model.spoilerMount) << "the first car should carry spoilers";
    engine::GameObject* car = PlaceCar(engine, model, {});
    LookAt(room.eye, {3.2f, 0.6f, 2.6f}, {0.8f, 0.35f, 1.2f});
    std::vector<engine::TextureImage> wheels;
    for (int style = 1; style <= content::kWheelStyles; ++style) {
        ShowOnly(car, "Wheel", "Wheel" + std::to_string(style));
        wheels.push_back(Frames(1));
    }
    AllDiffer(wheels, 800, "wheel styles");
    LookAt(room.eye, {-3.5f, 2.2f, -4.5f}, {0, 0.9f, -1.6f});
    std::vector<engine::TextureImage> spoilers;
    // No tag that begins with Spoiler equals none, so this hides them all. The bare car takes
    // index 0, and spoiler i then sits at index i in the messages.
    ShowOnly(car, "Spoiler", "none");
    spoilers.push_back(Frames(1));
    for (int i = 1; i <= content::kSpoilers; ++i) {
        ShowOnly(car, "Spoiler", "Spoiler" + std::to_string(i));
        spoilers.push_back(Frames(1));
    }
    AllDiffer(spoilers, 400, "spoilers (0: none)");
}

// The pictures in docs/screenshots: every car side by side, the wheel styles, the spoilers.
TEST_F(CarPicture, PicturesForTheDocumentation) {
    const auto cars = TableCars();
    const engine::Color paints[] = {{0.8f, 0.1f, 0.08f, 1}, {0.1f, 0.3f, 0.75f, 1}, {0.95f, 0.75f, 0.1f, 1},
                                    {0.15f, 0.6f, 0.3f, 1}, {0.9f, 0.9f, 0.92f, 1}, {0.12f, 0.12f, 0.14f, 1},
                                    {0.9f, 0.45f, 0.1f, 1}, {0.5f, 0.2f, 0.6f, 1}};
    std::vector<engine::GameObject*> shown;
    // Without this the old objects would stand in the next picture; emptying the list keeps their
    // pointers from being destroyed a second time.
    auto clear = [&] {
        for (auto* o : shown) engine.Destroy(o);
        shown.clear();
        Frames(1);
    };
    auto paint = [](engine::GameObject* car, engine::Color c, int livery) {
        for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject()->CompareTag("Body")) {
                r->material()->color = c;
                r->material()->mainTexture = content::BodyTextureName(livery);
            }
    };
    // Two rows of cars, three-quarter view.
    for (size_t i = 0; i < cars.size(); ++i) {
        // Columns stand 2.6 apart from -3.9 to 3.9, and index 4 starts the second row: index 5
        // gets x -1.3 and z -6. The layout holds eight cars, since index 8 would land on the place
        // of index 4.
        float x = float(i % 4) * 2.6f - 3.9f, z = i < 4 ? 0.f : -6.f;
        engine::GameObject* car = PlaceCar(engine, cars[i], {x, 0, z}, 20);
        // Steps of three spread the liveries, and the remainder keeps them within 0 to 19: index 6
        // gets 18, index 7 gets 21 % 20 = 1.
        paint(car, paints[i % 8], int(i * 3 % 20));
        shown.push_back(car);
    }
    LookAt(room.eye, {10, 3.2f, 12}, {0, 0.4f, -3});
    Save(Frames(1), "cars");
    clear();
    // The wheel styles standing in a row, faces to the camera.
    for (int style = 1; style <= content::kWheelStyles; ++style) {
        engine::GameObject* wheel = engine.CreateObject("Wheel" + std::to_string(style));
        wheel->localPosition = {float(3 - style) * 0.85f, 0.34f, 0};
        wheel->localRotation = engine::Quat::AngleAxis(-90, {0, 1, 0});
        wheel->AddComponent<engine::Material>()->smoothness = 0.6f;
        wheel->AddComponent<engine::MeshRenderer>()->sharedMesh = content::WheelMesh(style, 0.34f);
        shown.push_back(wheel);
    }
    LookAt(room.eye, {0, 0.8f, 4.3f}, {0, 0.32f, 0});
    Save(Frames(1), "wheel-styles");
    clear();
    // The thirteen spoilers, each on a coupe of its own, seen from behind.
    const content::CarModel& coupe =
        *std::find_if(cars.begin(), cars.end(), [](auto& c) { return c.spoilerMount && c.body == content::BodyStyle::Coupe; });
    for (int i = 1; i <= content::kSpoilers; ++i) {
        // Rows hold 1 to 5, 6 to 9 and 10 to 13. Subtracting the column from the row's middle, 2
        // or 1.5, centres each row on x 0: spoiler 12 has row 2 and column 2, so x is (1.5 - 2) *
        // 2.5 = -1.25 and z is -11.
        int row = i <= 5 ? 0 : (i <= 9 ? 1 : 2), col = i <= 5 ? i - 1 : (i <= 9 ? i - 6 : i - 10);
        float x = (row == 0 ? float(2 - col) : float(1.5f - float(col))) * 2.5f;
        engine::GameObject* car = PlaceCar(engine, coupe, {x, 0, float(row) * -5.5f}, 0);
        ShowOnly(car, "Spoiler", "Spoiler" + std::to_string(i));
        paint(car, paints[(i + 3) % 8], 0);
        shown.push_back(car);
    }
    LookAt(room.eye, {-1.5f, 5.5f, -21}, {0, 0.2f, -5});
    Save(Frames(1), "spoilers");
    clear();
    // The twenty liveries on the same saloon, four rows of five.
    const content::CarModel& saloon =
        *std::find_if(cars.begin(), cars.end(), [](auto& c) { return c.body == content::BodyStyle::Saloon; });
    for (int i = 0; i < 20; ++i) {
        // The remainder by 5 gives the column and the quotient the row: livery 13 has column 3 and
        // row 2, so x is -2.5 and z is -11.
        engine::GameObject* car = PlaceCar(engine, saloon, {float(2 - i % 5) * 2.5f, 0, float(i / 5) * -5.5f}, 35);
        paint(car, paints[i % 8], i);
        shown.push_back(car);
    }
    LookAt(room.eye, {-7, 9, -30}, {0, 0, -8});
    Save(Frames(1), "liveries");
    clear();
}

TEST_F(CarPicture, EveryCarFromEverySide) {
    for (const content::CarModel& model : TableCars()) {
        engine::GameObject* car = PlaceCar(engine, model, {});
        struct View {
            const char* name;
            engine::Vec3 from;
        };
        for (View v : {View{"front", {3.2f, 1.6f, 6.5f}}, View{"side", {7.5f, 1.2f, 0}}, View{"back", {-3.2f, 1.8f, -6.5f}},
                       View{"top", {0.5f, 9, -2}}}) {
            LookAt(room.eye, v.from, {0, 0.7f, 0});
            Save(Frames(1), "car-" + model.name + "-" + v.name);
        }
        engine.Destroy(car);
        Frames(1);
    }
}

}  // namespace
}  // namespace render_test
