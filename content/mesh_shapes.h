#pragma once
// Small solids appended to a mesh by the car builders: boxes, prisms from a profile, shapes
// turned about an axis. Each takes the vertex colour its faces carry.
#include <vector>

#include "content/mesh_builder.h"

namespace content {

// An axis-aligned box.
void AddBox(MeshBuilder& m, engine::Vec3 centre, engine::Vec3 size, engine::Color color);
// Any six-faced solid from its eight corners: bottom four then top four, each counter-
// clockwise seen from above (or consistently the other way); faces get flat normals.
void AddHexahedron(MeshBuilder& m, const engine::Vec3 corners[8], engine::Color color);
// A closed profile in the (z, y) plane pushed along x from x0 to x1, ends capped.
void AddExtrusion(MeshBuilder& m, const std::vector<engine::Vec3>& profile, float x0, float x1,
                  engine::Color color);
// A profile of (x, r) points turned about the x axis in `segments` steps, smooth-shaded.
void AddLathe(MeshBuilder& m, const std::vector<std::pair<float, float>>& profile, int segments,
              engine::Color color);
// A flat ring (a disc for inner 0) facing +x (facing -1: -x) at `x`.
void AddDisc(MeshBuilder& m, float x, float inner, float outer, int segments, float facing, engine::Color color);

}  // namespace content
