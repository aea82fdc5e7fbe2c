/*
 * Fits the picture into the window with bars on two sides at most: 2560 x 1080 at 16:9 gives 1920
 * x 1080 with x = 320.
 */
#include "app/desktop/canvas.h"

#include "engine/core/engine.h"

namespace desktop {

Canvas Canvas::Fit(float w, float h, float aspect) {
    Canvas c;
    // The default canvas keeps the scales non-zero for ToCanvas() to divide by.
    if (w <= 0 || h <= 0 || aspect <= 0) return c;
    c.width = w;
    c.height = w / aspect;
    if (c.height > h) {
        c.height = h;
        c.width = h * aspect;
    }
    c.x = (w - c.width) * 0.5f;
    c.y = (h - c.height) * 0.5f;
    return c;
}

std::vector<CanvasItem> Canvas::Items(const engine::Engine& engine) { return engine::CanvasItems(engine); }

}  // namespace desktop
