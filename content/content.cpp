/*
 * Registers built content with the engine: body texture names, menu pictures, cars, maps, modes
 * and the test track. AddBuiltContent runs the steps in turn on one engine. Each car becomes two
 * prefabs, one for the player and one for an opponent, and a failed car table is logged rather
 * than stopping the rest.
 */
#include "content/content.h"

#include "content/car_builder.h"
#include "content/drift_levels.h"
#include "content/free_drive.h"
#include "content/map_world.h"
#include "content/menu_pictures.h"
#include "content/paint_bridges.h"
#include "content/test_track.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/data/prefab_library.h"
#include "engine/render/texture_catalogue.h"
#include "game/core/keys.h"

namespace content {

namespace {

void AddCars(engine::Engine& engine) {
    std::vector<CarModel> cars;
    std::string error;
    if (!ReadCarTable(engine.assets(), cars, error)) {
        // The game goes on: the starting cars stand in as plain cars, so there is still
        // something to drive while the table is mended.
        engine.log().Error("cannot build the cars: " + error + "; the starting cars stand in with plain values");
        cars.clear();
        // Fields not named here keep CarModel's defaults, such as mass 1200 and price 0.
        for (std::string_view name : game::kStartingCars) cars.push_back(CarModel{.name = std::string(name)});
    }
    auto& library = engine.prefabs();
    for (const CarModel& car : cars) {
        // The car is captured by value because the local vector is gone once AddCars returns.
        library.Register(car.name, [car](engine::Engine& e, engine::GameObject* parent, std::string&) {
            return FitPaintBridges(BuildCar(e, car, CarRole::Player, parent));
        });
        library.Register(car.name + " Racer", [car](engine::Engine& e, engine::GameObject* parent, std::string&) {
            return BuildCar(e, car, CarRole::Racer, parent);
        });
    }
}

}  // namespace

std::string BodyTextureName(int pattern) { return "Body" + std::to_string(pattern); }

void NameBodyTextures(engine::Engine& engine) {
    // Patterns count from 0, so pattern 3 is named "Body3".
    for (int i = 0; i < engine::Texture::kPatternCount; ++i) engine.textures().NamePattern(BodyTextureName(i), i);
}

void AddBuiltContent(engine::Engine& engine) {
    NameBodyTextures(engine);
    AddMenuPictures(engine.textures());
    AddCars(engine);
    AddMaps(engine);
    auto& types = engine.types();
    // The check keeps a type already registered as FreeDrive from being added again.
    if (!types.Find("FreeDrive")) types.Add<FreeDrive>("FreeDrive");
    AddDriftModes(engine);
    engine.AddSceneSource(std::make_unique<TestTrack>());
}

}  // namespace content
