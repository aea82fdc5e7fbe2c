#pragma once
// A picture or a plain coloured panel on the canvas.
#include "engine/core/reflection.h"

namespace engine {

class Image : public Component {
public:
    std::string sprite;  // picture name; empty for a plain panel
    Color color{1, 1, 1, 1};
    static void Describe(Schema<Image>& s);
};

}  // namespace engine
