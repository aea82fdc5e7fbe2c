#pragma once
// A line of text standing in the 3D world (licence plates), facing along the object's -Z
// axis so that a plate on a car's back reads from behind. Centred on the object.
#include "engine/core/reflection.h"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    Color color{0, 0, 0, 1};
    float characterSize = 0.1f;  // letter height, metres

    static void Describe(Schema<TextMesh>& s);
};

}  // namespace engine
