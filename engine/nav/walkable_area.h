#pragma once
// Where people may walk (pavements, paths, squares), as triangles a navigation mesh is
// built from. Data only: the map builder fills it, the walkers' navigation reads it.
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class WalkableArea : public Component {
public:
    std::vector<Vec3> vertices;  // world positions
    std::vector<int> triangles;  // three indices into vertices per triangle

    static void Describe(Schema<WalkableArea>& s) {
        s.Doc("where people may walk, as triangles for a navigation mesh; filled by the map builder");
    }
};

}  // namespace engine
