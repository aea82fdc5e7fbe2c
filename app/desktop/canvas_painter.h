#pragma once
// Draws every active widget of the scene at its rectangle, scaled with the window: panels
// and pictures, texts (wrapped in their box, aligned), buttons, sliders, toggles, choice
// lists, input fields and colour pickers, with ImGui's draw lists.
#include "app/desktop/canvas.h"
#include "app/desktop/canvas_pointer.h"

struct ImDrawList;
struct ImFont;

namespace desktop {

class TextureCache;

class CanvasPainter {
public:
    void Paint(const engine::Engine& engine, const Canvas& canvas, const CanvasPointer& pointer, ImFont* font,
               TextureCache& textures, float hoverX, float hoverY);

private:
    void PaintItem(const CanvasItem& item, bool hovered);
    void PaintText(const engine::Rect& r, const std::string& text, float size, engine::Color color, int alignment);
    void PaintOpenList(const engine::Dropdown& list);

    ImDrawList* draw_ = nullptr;
    ImFont* font_ = nullptr;
    const Canvas* canvas_ = nullptr;
    const CanvasPointer* pointer_ = nullptr;
    TextureCache* textures_ = nullptr;
    double time_ = 0;
};

}  // namespace desktop
