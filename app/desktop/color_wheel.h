#pragma once
// Colour picker geometry shared by drawing and pointing: a saturation/value square on the
// left of the widget, a hue strip on the right, and a swatch of the picked colour below.
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace desktop {

struct Hsv {
    float h = 0, s = 0, v = 1;  // each 0 .. 1
};

Hsv ToHsv(engine::Color c);
engine::Color FromHsv(Hsv hsv, float alpha);

struct ColorWheel {
    engine::Rect square, strip, swatch;
    explicit ColorWheel(const engine::Rect& r);
    // The colour under a canvas point, keeping `current` for the part not pointed at.
    // `onStrip` says which part the drag began on.
    Hsv At(float x, float y, bool onStrip, Hsv current) const;
};

}  // namespace desktop
