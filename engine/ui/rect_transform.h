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
    // Takes its parent's whole rectangle (x, y, width and height unused): a button's label
    // stays the button's size wherever a placement moves or resizes the button.
    bool fill = false;

    // The rectangle in canvas units, with every parent's offset added.
    Rect CanvasRect() const;
    static void Describe(Schema<RectTransform>& s);
};

}  // namespace engine
