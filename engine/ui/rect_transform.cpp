/*
 * Turns a widget's parent-relative rectangle into canvas coordinates by recursion: the nearest
 * ancestor with a rectangle works out its own first, and its corner is added.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

Rect RectTransform::CanvasRect() const {
    Rect r{x, y, width, height};
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* pr = p->GetComponent<RectTransform>()) {
            Rect outer = pr->CanvasRect();
            // Zero x and y make the sums below land on the ancestor's corner. Without such an
            // ancestor, fill changes nothing.
            if (fill) r = {0, 0, outer.width, outer.height};
            r.x += outer.x;
            r.y += outer.y;
            // The ancestor's result already includes those above it; going on would add their
            // offsets twice.
            break;
        }
    return r;
}

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Doc("a widget's rectangle in the 1920 x 1080 reference canvas, relative to its parent's");
    s.Field("x", &RectTransform::x, "left edge, canvas units from the parent's left edge");
    s.Field("y", &RectTransform::y, "top edge, canvas units from the parent's top edge");
    s.Field("width", &RectTransform::width, "width in canvas units");
    s.Field("height", &RectTransform::height, "height in canvas units");
    s.Field("fill", &RectTransform::fill, "takes the parent's whole rectangle instead (x, y, width and height unused)");
}

}  // namespace engine
