#pragma once
// What one frame draws, gathered from the running scene: the eye, the sun, the underglow
// lights, every visible shape with its material values, the 3D texts and the effect switches.
// Gathering knows nothing of OpenGL, so it is cheap to reason about and to test.
#include <string>
#include <vector>

#include "app/desktop/mat4.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_mesh.h"

namespace engine {
class Engine;
class TextMesh;
}

namespace desktop {

struct ShapeDraw {
    Mat4 model;  // includes the renderer's size
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box;
    std::shared_ptr<const engine::MeshGeometry> geometry;  // drawn in place of `mesh` when set
    engine::Color color{0.7f, 0.7f, 0.7f, 1};
    engine::Color emission{0, 0, 0, 1};
    std::string texture;
    float smoothness = 0.5f;
    bool castShadows = true;
    bool receiveShadows = true;
    engine::Vec3 centre;  // world bounding sphere
    float radius = 0;
    bool oneSided = false;    // faces turned away from the eye may be skipped
    bool mirrored = false;    // `model` turns the mesh inside out, and its faces' winding with it
    float drawDistance = 0;   // beyond this from the eye to `boundsMin`..`boundsMax` it is left out; 0: never
    engine::Vec3 boundsMin, boundsMax;  // world box, set with a draw distance

    // Whether a draw with a draw distance is near enough to `eye` to be drawn.
    bool InReach(engine::Vec3 eye) const;
};

struct TextDraw {
    Mat4 model;  // unit: one metre per letter height
    std::string text;
    engine::Color color;
};

struct GlowDraw {
    engine::Vec3 position, right, forward;  // heading flattened onto the ground
    engine::Color color;
    float halfWidth = 1, halfLength = 2, range = 3, intensity = 1;
};

struct MarkDraw {
    engine::Vec3 corners[4];
    float strength = 0;
};

struct PuffDraw {
    engine::Vec3 position;
    float size = 1, opacity = 0.5f;
};

struct SunLight {
    engine::Vec3 direction{0.35f, -0.8f, 0.45f};  // where the light travels, unit length
    engine::Quat rotation;
    engine::Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    engine::LightShadows shadows = engine::LightShadows::None;
    float shadowStrength = 0.8f;
};

struct Eye {
    engine::Vec3 position{0, 2, -8};
    engine::Quat rotation;
    float fieldOfView = 60, nearPlane = 0.1f, farPlane = 800;
    engine::Color background{0.52f, 0.68f, 0.86f, 1};
    bool fromScene = false;  // false: no camera in the scene, nothing 3D to draw
};

struct Effects {
    bool ambientOcclusion = false;
    float ambientOcclusionIntensity = 0.8f;
    bool colorGrading = false;
    float exposure = 1, saturation = 1, contrast = 1;
};

struct FrameScene {
    Eye eye;
    SunLight sun;
    Effects effects;
    std::vector<ShapeDraw> shapes;
    std::vector<TextDraw> texts;
    std::vector<GlowDraw> glows;
    std::vector<MarkDraw> marks;
    std::vector<PuffDraw> puffs;
    engine::Color smokeColor{0.92f, 0.92f, 0.92f, 1};

    void Gather(const engine::Engine& engine);
    // The world transform of an object, its parents' scales included.
    static Mat4 WorldMatrix(const engine::GameObject& object);
};

}  // namespace desktop
