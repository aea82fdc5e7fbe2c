#pragma once
// A mesh being put together by the car builders, one vertex and triangle at a time, finished
// into the engine's shared, read-only MeshGeometry.
#include <memory>
#include <utility>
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
    // The triangles of indices `first` .. `end` once more, facing the other way: a thin shell
    // seen from inside as well (through a window, between spokes).
    void AddBackFaces(size_t first, size_t end);
    // The triangles of indices `first` .. `end` wound as they are, for good: a one-sided Finish
    // does not turn them toward their normals (a face lit as it was, seen from its other side).
    void KeepWinding(size_t first, size_t end);
    // The triangles of indices `first` .. `end` (wound toward their normals) once more, wound
    // the other way and lit the same: what a two-sided face showed from behind.
    void AddInsideFaces(size_t first, size_t end);
    // Another mesh's triangles, moved by `offset`.
    void Append(const MeshBuilder& other, engine::Vec3 offset = {});
    // The shared geometry. One-sided: a closed shape whose normals point out, each face
    // wound toward its normals' side so that faces turned away from the eye can be skipped;
    // otherwise (pipes and dishes seen from inside) every face is drawn from both sides.
    MeshPtr Finish(bool oneSided = false) const;

private:
    bool Kept(size_t index) const;
    std::vector<std::pair<size_t, size_t>> kept_;  // index ranges wound by hand
};

}  // namespace content
