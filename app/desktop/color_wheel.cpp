/*
 * Converts colours between RGB and HSV and divides a picker's rectangle into its parts. A drag
 * runs ToHsv, then ColorWheel::At, then FromHsv, so only the channels pointed at change.
 */
#include "app/desktop/color_wheel.h"

#include <algorithm>
#include <cmath>

namespace desktop {

Hsv ToHsv(engine::Color c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    Hsv o;
    o.v = mx;
    o.s = mx > 0 ? d / mx : 0;
    if (d <= 0) return o;
    // The largest channel picks the sixth of the circle: (1, 0, 0.5) gives -0.5, then -0.083 after
    // dividing by 6, wrapped below to 0.917. Grey has returned already, as d would divide by zero.
    float h = mx == c.r ? (c.g - c.b) / d : (mx == c.g ? 2 + (c.b - c.r) / d : 4 + (c.r - c.g) / d);
    o.h = h / 6 < 0 ? h / 6 + 1 : h / 6;
    return o;
}

engine::Color FromHsv(Hsv hsv, float alpha) {
    float h = (hsv.h >= 1 ? 0 : hsv.h) * 6, s = hsv.s, v = hsv.v;
    int i = int(std::floor(h));
    float f = h - float(i), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0: return {v, t, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, t, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {t, p, v, alpha};
        default: return {v, p, q, alpha};
    }
}

ColorWheel::ColorWheel(const engine::Rect& r) {
    float stripWidth = std::max(12.f, r.width * 0.12f);
    float gap = std::max(6.f, r.width * 0.04f);
    float swatchHeight = std::max(12.f, r.height * 0.12f);
    float pickHeight = r.height - swatchHeight - gap;
    square = {r.x, r.y, r.width - stripWidth - gap, pickHeight};
    strip = {r.x + r.width - stripWidth, r.y, stripWidth, pickHeight};
    swatch = {r.x, r.y + pickHeight + gap, r.width, swatchHeight};
}

// The point is clamped to its part, so a drag that leaves the square or strip holds the nearest
// edge value.
Hsv ColorWheel::At(float x, float y, bool onStrip, Hsv current) const {
    if (onStrip) {
        current.h = std::clamp((y - strip.y) / strip.height, 0.f, 1.f);
        return current;
    }
    current.s = std::clamp((x - square.x) / square.width, 0.f, 1.f);
    current.v = 1 - std::clamp((y - square.y) / square.height, 0.f, 1.f);
    return current;
}

}  // namespace desktop
