#pragma once
// A choice list. Its value is the index of the chosen entry; setting it from code runs the
// change handlers when it changes.
#include "engine/core/reflection.h"

namespace engine {

class Dropdown : public Component {
public:
    std::vector<std::string> options;
    int value = 0;
    Event onValueChanged;  // bindings without a fixed argument receive the index
    // Out-of-range indices are clamped to the list, as a player can only pick an entry.
    void SetValue(int index);
    static void Describe(Schema<Dropdown>& s);
};

}  // namespace engine
