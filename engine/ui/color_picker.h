#pragma once
// A colour picker. Readers take `color`; setting it from code runs the change handlers when it
// changes.
#include "engine/core/reflection.h"

namespace engine {

class ColorPicker : public Component {
public:
    Color color{1, 1, 1, 1};
    Event onValueChanged;
    void SetColor(Color c);
    static void Describe(Schema<ColorPicker>& s);
};

}  // namespace engine
