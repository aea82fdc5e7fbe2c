/*
 * Keeps text set from code within the character limit, and passes changes and the end of editing
 * to the bindings.
 */
#include "engine/ui/input_field.h"

namespace engine {

namespace {
// Cuts a UTF-8 text after `limit` characters without splitting one.
std::string CutToCharacters(const std::string& s, int limit) {
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
        bool startsCharacter = (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
        // Limit 2 on "aéb": a and the first byte of é bring the count to 2, b finds it there, and
        // the cut falls at byte 3, after the whole é.
        if (startsCharacter && count++ == limit) return s.substr(0, i);
    }
    return s;
}
}  // namespace

std::string InputField::Fit(std::string value) const {
    return characterLimit > 0 ? CutToCharacters(value, characterLimit) : value;
}

void InputField::SetText(std::string value) {
    value = Fit(std::move(value));
    // Compared after the cut, so extra characters on a full field call no handler.
    if (value == text) return;
    text = std::move(value);
    onValueChanged.Invoke(Arg::String(text));
}

void InputField::EndEdit() { onEndEdit.Invoke(Arg::String(text)); }

void InputField::Describe(Schema<InputField>& s) {
    s.Doc("a text entry; a change calls its bindings with the text");
    s.Field("text", &InputField::text, "the text it starts with");
    s.Field("characterLimit", &InputField::characterLimit, "most characters it takes; 0 for no limit");
    s.Field("onValueChanged", &InputField::onValueChanged, "handlers called when the text changes");
    s.Field("onEndEdit", &InputField::onEndEdit, "handlers called when editing ends");
}

}  // namespace engine
