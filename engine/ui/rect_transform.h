#pragma once
// Where a widget sits: a rectangle in a 1920 x 1080 reference canvas, top-left origin,
// relative to the nearest ancestor that has a RectTransform. Front-ends scale the canvas to
// the window.
#include "engine/core/reflection.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

class RectTransform : public Component {
public:
    static constexpr float kCanvasWidth = 1920;
    static constexpr float kCanvasHeight = 1080;

    float x = 0, y = 0, width = 100, height = 40;

    // The rectangle in canvas units, with every parent's offset added.
    Rect CanvasRect() const;
    static void Describe(Schema<RectTransform>& s);
};

}  // namespace engine
