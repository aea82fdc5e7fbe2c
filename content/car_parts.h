#pragma once
// The fitted parts every car offers: five wheel styles and thirteen spoilers, each a mesh of
// its own that differs from the others in shape, size and colour.
#include "content/mesh_builder.h"

namespace content {

inline constexpr int kWheelStyles = 5;
inline constexpr int kSpoilers = 13;

// Wheel style 1 .. kWheelStyles of `radius`: turning about x, its face toward +x (mirror it
// for a wheel on the left), centred on the origin.
MeshPtr WheelMesh(int style, float radius);
// Spoiler 1 .. kSpoilers for a boot lid `deckWidth` wide, standing on the origin, its
// front toward +z.
MeshPtr SpoilerMesh(int index, float deckWidth);
// The nitro flame: a cone from the origin back along -z, hot white at the pipe to orange.
MeshPtr FlameMesh(float length, float radius);

}  // namespace content
