/*
 * Clamps a colour set from code, stores it and tells the handlers.
 */
#include "engine/ui/color_picker.h"

#include <algorithm>

namespace engine {

void ColorPicker::SetColor(Color c) {
    auto unit = [](float v) { return std::clamp(v, 0.f, 1.f); };
    c = {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
    // Compared after clamping: with red already at 1, setting it to 1.5 calls no handler.
    if (c == color) return;
    color = c;
    onValueChanged.Invoke();
}

void ColorPicker::Describe(Schema<ColorPicker>& s) {
    s.Doc("a colour picker");
    s.Field("color", &ColorPicker::color, "the colour it starts with");
    s.Field("onValueChanged", &ColorPicker::onValueChanged, "handlers called when the colour changes");
}

}  // namespace engine
