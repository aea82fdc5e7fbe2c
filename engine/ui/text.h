#pragma once
// A line of text on the canvas. Persian texts are stored in presentation forms, already in
// display order, and are drawn as they are.
#include "engine/core/reflection.h"

namespace engine {

class Text : public Component {
public:
    enum Alignment { kLeft = 0, kCenter = 1, kRight = 2 };
    std::string text;
    float fontSize = 32;
    Color color{1, 1, 1, 1};
    int alignment = kCenter;
    static void Describe(Schema<Text>& s);
};

}  // namespace engine
