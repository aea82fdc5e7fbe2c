#pragma once
// An on/off switch. Setting it from code runs the change handlers when it changes.
#include "engine/core/reflection.h"

namespace engine {

class Toggle : public Component {
public:
    bool isOn = false;
    Event onValueChanged;  // bindings without a fixed argument receive on/off
    void SetIsOn(bool on);
    static void Describe(Schema<Toggle>& s);
};

}  // namespace engine
