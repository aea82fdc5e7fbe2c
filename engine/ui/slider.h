#pragma once
// A slider between minValue and maxValue. Setting its value from code runs the change
// handlers when the value changes, exactly as a player's drag does.
#include "engine/core/reflection.h"

namespace engine {

class Slider : public Component {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event onValueChanged;  // bindings without a fixed argument receive the new value
    void SetValue(float v);
    static void Describe(Schema<Slider>& s);
};

}  // namespace engine
