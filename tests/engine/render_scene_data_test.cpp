/*
 * Builds small scenes from JSON text and checks that names in the data turn into the right meshes,
 * shadow modes, materials and audio clips. The first test reads the finished components back from
 * the engine; the second feeds in one bad component at a time and looks at the error text. Both go
 * through Build, which parses the text and then builds the scene.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/data/json.h"
#include "engine/data/scene_loader.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"

namespace {

bool Build(engine::Engine& e, const std::string& json, std::string& error) {
    engine::Value doc;
    // Parsing and building write to the same error string, so a caller sees why it failed
    // whichever of the two stopped.
    if (!engine::ParseJson(json, doc, error)) return false;
    return engine::BuildScene(e, doc, "test.json", error);
}

TEST(RenderSceneDataTest, ShapesLightsMaterialsAndClipsReadByName) {
    engine::Engine e;
    std::string error;
    ASSERT_TRUE(Build(e, R"({"objects": [
        {"name": "Materials", "active": false, "children": [
            {"name": "Neon", "components": [{"type": "Material", "color": [0, 1, 1]}]}]},
        {"name": "Sun", "components": [{"type": "Light", "shadows": "none"}]},
        {"name": "Car", "components": [
            {"type": "MeshRenderer", "mesh": "wheel", "size": [0.3, 0.7, 0.7], "material": "Materials/Neon"},
            {"type": "Projector", "material": "Materials/Neon"},
            {"type": "AudioSource", "clip": "Night Run", "loop": true}]},
        {"name": "Radio", "components": [{"type": "AudioSource", "clip": {"name": "Jingle", "length": 2.5}}]}
    ]})", error)) << error;

    // The parent called Materials is switched off in the scene, yet its child must still be found
    // by path, here and by the fields that refer to it.
    auto* neon = e.FindPath("Materials/Neon")->GetComponent<engine::Material>();
    engine::GameObject* car = e.Find("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetComponent<engine::MeshRenderer>()->mesh, engine::PrimitiveMesh::Wheel);
    EXPECT_EQ(car->GetComponent<engine::MeshRenderer>()->sharedMaterial(), neon);
    EXPECT_EQ(car->GetComponent<engine::Projector>()->material.Get(), neon);
    EXPECT_EQ(e.Find("Sun")->GetComponent<engine::Light>()->shadows, engine::LightShadows::None);
    // A clip given by name alone takes its length from the engine's own clip of that name; the one
    // on Radio brings its own length, 2.5.
    EXPECT_EQ(car->GetComponent<engine::AudioSource>()->clip.length, engine::AudioClip::Find("Night Run").length);
    EXPECT_EQ(e.Find("Radio")->GetComponent<engine::AudioSource>()->clip.length, 2.5f);
}

TEST(RenderSceneDataTest, UnknownNamesAreRefusedWithTheField) {
    struct Case {
        const char* component;
        const char* mustMention;
    };
    // The second case gives a number where a name is expected, and the last a length of zero,
    // which is refused as well.
    for (Case c : {Case{R"({"type": "MeshRenderer", "mesh": "teapot"})", "teapot"},
                   Case{R"({"type": "Light", "shadows": 2})", "shadows"},
                   Case{R"({"type": "AudioSource", "clip": "Silence"})", "Silence"},
                   Case{R"({"type": "AudioSource", "clip": {"name": "X", "length": 0}})", "length"}}) {
        // A new engine for each case keeps anything left by one refused scene away from the next.
        engine::Engine e;
        std::string error;
        EXPECT_FALSE(Build(e, std::string(R"({"objects": [{"name": "O", "components": [)") + c.component + "]}]}",
                           error))
            << c.component;
        // The message has to mention the bad name or the field at fault, so that whoever wrote the
        // scene can find it.
        EXPECT_NE(error.find(c.mustMention), std::string::npos) << error;
    }
}

}  // namespace
