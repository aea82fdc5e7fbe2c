/*
 * Builds a driving scene from primitive shapes and hands back the parts a test wants to switch:
 * the car, the sun and the screen effects. The solid pieces all go through one helper, and the
 * car's pieces hang under a single root, so a caller can reach them through that root's children.
 * The camera rig is tied to the car by tag, not by pointer.
 */
#include "tests/render/sample_track.h"

#include "content/content.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/render/text_mesh.h"

namespace render_test {

using engine::Color;
using engine::PrimitiveMesh;
using engine::Vec3;

namespace {

// The position is local to the parent, so the car's pieces are placed relative to the car and move
// with it. Heights are those of the middle: a crate 2 tall stands at 1.
engine::GameObject* Shape(engine::Engine& e, const char* name, engine::GameObject* parent, PrimitiveMesh mesh,
                          Vec3 at, Vec3 size, Color color, const char* texture = "") {
    engine::GameObject* o = e.CreateObject(name, parent);
    o->localPosition = at;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    auto* m = o->AddComponent<engine::Material>();
    m->color = color;
    m->mainTexture = texture;
    return o;
}

engine::GameObject* Car(engine::Engine& e) {
    engine::GameObject* car = e.CreateObject("Zerar");
    car->SetTag("Player");
    Shape(e, "Body", car, PrimitiveMesh::Box, {0, 0.62f, 0}, {1.8f, 0.55f, 4.3f}, {0.85f, 0.12f, 0.1f, 1}, "Body1")
        ->SetTag("Body");
    Shape(e, "Cabin", car, PrimitiveMesh::Box, {0, 1.12f, -0.35f}, {1.5f, 0.5f, 1.9f}, {0.85f, 0.12f, 0.1f, 1})
        ->SetTag("Body");
    // The pane is 1.52 wide against the cabin's 1.5, so it stands 0.01 out on each flank instead
    // of being buried in the cabin. Its alpha of 0.34 lets the cabin show through.
    Shape(e, "Glass", car, PrimitiveMesh::Box, {0, 1.14f, -0.34f}, {1.52f, 0.42f, 1.92f}, {0.1f, 0.12f, 0.15f, 0.34f})
        ->SetTag("Glass");
    // The middle is half the wheel's height above the car's origin, 0.72 / 2 = 0.36, so the tyres
    // reach down to exactly 0.
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f})
            Shape(e, "Wheel", car, PrimitiveMesh::Wheel, {x, 0.36f, z}, {0.28f, 0.72f, 0.72f}, {0.75f, 0.75f, 0.78f, 1});
    engine::GameObject* glow = e.CreateObject("Underglow", car);
    glow->SetTag("Shadow");
    glow->localPosition = {0, 0.3f, 0};
    auto* neon = glow->AddComponent<engine::Material>();
    neon->color = {0.1f, 0.9f, 1, 1};
    glow->AddComponent<engine::Projector>()->material = neon;
    engine::GameObject* plate = e.CreateObject("Plate", car);
    plate->SetTag("Pelak");
    // The body ends at -4.3 / 2 = -2.15, so the plate hangs 0.01 behind it. Any further forward
    // and the body would cover the text.
    plate->localPosition = {0, 0.55f, -2.16f};
    auto* text = plate->AddComponent<engine::TextMesh>();
    text->text = "Kestraline";
    text->characterSize = 0.14f;
    return car;
}

}  // namespace

SampleTrack BuildSampleTrack(engine::Engine& e) {
    SampleTrack track;
    content::NameBodyTextures(e);
    Shape(e, "Ground", nullptr, PrimitiveMesh::Plane, {0, 0, 0}, {400, 1, 400}, {0.9f, 1, 0.85f, 1}, "Grass");
    // A slab 0.02 thick with its middle at 0.01 has its top just above the ground plane, so the
    // two surfaces do not fight for the same depth.
    Shape(e, "Road", nullptr, PrimitiveMesh::Box, {0, 0.01f, 60}, {14, 0.02f, 200}, {1, 1, 1, 1}, "Asphalt");
    // A kerb 0.6 wide centred at 7.3 begins at 7.0, right where the road of width 14 ends.
    for (float x : {-7.3f, 7.3f})
        Shape(e, "Kerb", nullptr, PrimitiveMesh::Box, {x, 0.06f, 60}, {0.6f, 0.12f, 200}, {1, 1, 1, 1}, "Kerb");
    for (int i = 0; i < 10; ++i) {
        float z = -20.f + float(i) * 18.f;
        Shape(e, "Cone", nullptr, PrimitiveMesh::Cylinder, {-9.5f, 0.4f, z}, {0.5f, 0.8f, 0.5f}, {1, 0.45f, 0.05f, 1});
        Shape(e, "Crate", nullptr, PrimitiveMesh::Box, {11.f, 1, z + 6}, {2, 2, 2}, {0.75f, 0.6f, 0.4f, 1});
    }
    Shape(e, "Tower", nullptr, PrimitiveMesh::Box, {-30, 12, 90}, {12, 24, 12}, {0.8f, 0.8f, 0.85f, 1}, "Windows");
    track.car = Car(e);

    engine::GameObject* sun = e.CreateObject("Directional Light");
    sun->SetRotation(engine::Quat::Euler({48, -35, 0}));
    track.sun = sun->AddComponent<engine::Light>();
    track.sun->shadows = engine::LightShadows::Soft;

    engine::GameObject* rig = e.CreateObject("Camera Rig");
    auto* follow = rig->AddComponent<engine::CameraFollow>();
    // Must match the tag that Car puts on its root.
    follow->targetTag = "Player";
    follow->damping = 0;
    engine::GameObject* pivot = e.CreateObject("Pivot", rig);
    engine::GameObject* eye = e.CreateObject("Main Camera", pivot);
    eye->AddComponent<engine::Camera>();
    track.effects = eye->AddComponent<engine::PostEffects>();
    return track;
}

}  // namespace render_test
