#pragma once
// The canvas as the window shows it: the 1920 x 1080 reference canvas scaled onto the part of
// the window the picture fills, and the list of widget objects in drawing order
// (engine::CanvasItems).
#include <vector>

#include "engine/ui/canvas_press.h"

namespace desktop {

using engine::CanvasItem;

struct Canvas {
    float x = 0, y = 0, width = 1920, height = 1080;  // the picture's place in the window, pixels

    float scaleX() const { return width / engine::RectTransform::kCanvasWidth; }
    float scaleY() const { return height / engine::RectTransform::kCanvasHeight; }
    engine::Rect ToWindow(const engine::Rect& r) const {
        return {x + r.x * scaleX(), y + r.y * scaleY(), r.width * scaleX(), r.height * scaleY()};
    }
    void ToCanvas(float wx, float wy, float& cx, float& cy) const {
        cx = (wx - x) / scaleX();
        cy = (wy - y) / scaleY();
    }
    // The largest area of aspect `aspect` centred in a window of w x h.
    static Canvas Fit(float windowWidth, float windowHeight, float aspect);
    // Every active widget object, in drawing order.
    static std::vector<CanvasItem> Items(const engine::Engine& engine);
};

}  // namespace desktop
