#pragma once
// Draws every active widget of the scene at its rectangle, scaled with the window: panels
// and pictures, texts (wrapped in their box, aligned), buttons, sliders, toggles, choice
// lists, input fields and colour pickers, with ImGui's draw lists. Errors the platform logs
// (a store moved aside, a scene that cannot load) show over everything for a few seconds.
#include <deque>
#include <map>
#include <vector>
#include <string>

#include "app/desktop/canvas.h"
#include "app/desktop/canvas_pointer.h"
#include "engine/ui/minimap.h"
#include "engine/vehicle/racing_line.h"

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
    void PaintMinimap(const engine::Minimap& map, const engine::Rect& r);
    const std::vector<engine::Vec3>& RouteOf(const engine::RacingLine& line);
    struct MinimapScene {
        uint64_t loads = ~uint64_t(0);
        size_t objects = 0;
        std::vector<engine::Ref<engine::MinimapPicture>> pictures;
        std::vector<engine::Ref<engine::MinimapIcon>> icons;
        std::vector<engine::Ref<engine::RacingLine>> lines;
    };
    const MinimapScene& MinimapSceneNow();
    void PaintTouch(const engine::TouchControl& touch, const engine::Rect& r, bool pictured);
    void PaintNotices(const engine::Engine& engine);

    const engine::Engine* engine_ = nullptr;
    ImDrawList* draw_ = nullptr;
    ImFont* font_ = nullptr;
    const Canvas* canvas_ = nullptr;
    const CanvasPointer* pointer_ = nullptr;
    TextureCache* textures_ = nullptr;
    double time_ = 0;

    struct Notice {
        std::string text;
        double until;  // real seconds
    };
    std::deque<Notice> notices_;
    struct Route {
        uint32_t generation = 0;
        std::vector<engine::Vec3> points;
    };
    std::map<uint32_t, Route> routes_;  // by the line's object index
    MinimapScene minimapScene_;
    size_t logSeen_ = 0;
};

}  // namespace desktop
