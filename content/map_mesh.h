#pragma once
// Where the map builder puts its triangles: each lands in the chunk under it, in the mesh of
// its material for drawing and, if it is solid, in the chunk's collision mesh with its
// surface kind. Internal to the map builder.
#include <vector>

#include "content/map_builder.h"

namespace content {

class MapMesh {
public:
    MapMesh(float size, float chunk);

    int ChunkAt(float x, float z) const;
    int chunkCount() const { return columns_ * columns_; }

    // A triangle in the chunk under `anchor`; `collide` adds it to the collision mesh.
    void Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, int material, engine::Vec3 colour, int surface,
                  bool collide, engine::Vec3 anchor);
    // A four-cornered face (a, b, c, d in order round it), in the chunk under its centre.
    void Quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, int material, engine::Vec3 colour,
              int surface, bool collide);
    // A standing face turned to look along `outward` (a kerb's side toward its road, a quay
    // wall toward the water), whichever way round it was given; its collider keeps the
    // order given.
    void QuadFacing(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Vec3 outward, int material,
                    engine::Vec3 colour, int surface, bool collide);
    // The same with a normal at each corner (smooth ground).
    void SmoothQuad(const engine::Vec3 p[4], const engine::Vec3 n[4], int material, engine::Vec3 colour, int surface,
                    bool collide);
    // A box standing on `base` (the middle of its bottom face), turned `yaw` degrees about
    // Y; its sides in `sides`, its top in `top`. The bottom of a box on the ground is never
    // seen and left out; one hanging in the air has it, in `bottom`.
    void Box(engine::Vec3 base, engine::Vec3 size, float yaw, int sides, int top, engine::Vec3 colour, bool collide,
             int bottom = kNoBottom);
    static constexpr int kNoBottom = -1;
    // A pointed crown (a tree's): a ring of `segments` faces up to a tip and down to a point.
    void Crown(engine::Vec3 base, float radius, float height, int segments, int material, engine::Vec3 colour);

    void Finish(BuiltMap& out);
    size_t triangles() const { return triangles_; }

private:
    BuiltChunk& ChunkOf(engine::Vec3 p);
    engine::MeshGeometry& MeshOf(BuiltChunk& chunk, int material);
    void Collide(BuiltChunk& chunk, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, int surface);

    float half_, chunk_;
    int columns_;
    std::vector<BuiltChunk> chunks_;
    size_t triangles_ = 0;
};

}  // namespace content
