#pragma once
// A text entry. Setting its text from code runs the change handlers when it changes.
#include "engine/core/reflection.h"

namespace engine {

class InputField : public Component {
public:
    std::string text;
    int characterLimit = 0;  // 0: no limit; counted in characters, not bytes
    Event onValueChanged;    // bindings without a fixed argument receive the text
    Event onEndEdit;
    void SetText(std::string value);
    // The text cut to the field's limit, never splitting a character.
    std::string Fit(std::string value) const;
    // The player has finished editing (pressed enter or left the field).
    void EndEdit();
    static void Describe(Schema<InputField>& s);
};

}  // namespace engine
