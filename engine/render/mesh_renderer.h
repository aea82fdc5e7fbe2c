#pragma once
// Draws one primitive shape at its object's transform. The shapes are centred on the object:
// a box of `size`; a cylinder standing along Y (diameter size.x, height size.y); a sphere of
// diameter size.x; a plane lying in XZ of size.x by size.z; a wheel turning about X (tyre
// width size.x, diameter size.y) with a rim; a wedge, a box whose top slopes down toward +Z
// (windscreens, noses). A renderer given a `sharedMesh` (built in code) draws that instead,
// scaled by `size`. Switching the component off hides the shape.
#include "engine/core/reflection.h"
#include "engine/core/enum_field.h"
#include "engine/render/material.h"
#include "engine/render/static_mesh.h"

namespace engine {

enum class PrimitiveMesh { Box, Cylinder, Sphere, Plane, Wheel, Wedge };
inline constexpr NamedChoices<PrimitiveMesh, 6> kPrimitiveMeshNames{
    {"box", "cylinder", "sphere", "plane", "wheel", "wedge"}};

template <>
struct Choices<PrimitiveMesh> {
    static constexpr const auto& names = kPrimitiveMeshNames;
};

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vec3 size{1, 1, 1};
    bool castShadows = true;
    bool receiveShadows = true;
    // Made by the content builders; scene files name primitives. Copies share it.
    std::shared_ptr<const MeshGeometry> sharedMesh;

    // The material as assigned (the scene's "material", else the one on this object); may
    // be shared with other renderers. Null: drawn in plain grey.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* m) { material_ = m; }
    // This renderer's own material: the first call on a renderer whose material lives on
    // another object copies it onto this object, so changes here leave the others alone.
    Material* material();

    static void Describe(Schema<MeshRenderer>& s);

private:
    Ref<Material> material_;
};

}  // namespace engine
