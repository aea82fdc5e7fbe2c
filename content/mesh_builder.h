#pragma once
// A mesh being put together by the car builders, one vertex and triangle at a time, finished
// into the engine's shared, read-only MeshGeometry.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/static_mesh.h"

namespace content {

using MeshPtr = std::shared_ptr<const engine::MeshGeometry>;

struct MeshVertex {
    engine::Vec3 position;
    engine::Vec3 normal{0, 1, 0};
    float u = 0, v = 0;
    engine::Color color{1, 1, 1, 1};
};

class MeshBuilder {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    uint32_t Add(const MeshVertex& v);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // Another mesh's triangles, moved by `offset`.
    void Append(const MeshBuilder& other, engine::Vec3 offset = {});
    MeshPtr Finish() const;
};

}  // namespace content
