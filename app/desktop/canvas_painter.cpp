/*
 * Draws the scene's widgets into ImGui's background list, one frame per Paint() call. Paint()
 * first stores the font, canvas, pointer and textures in members, which the other painting methods
 * read, so those work only from within it. Items follow in drawing order, then the open dropdown
 * list and the error notices, which must lie on top. PaintItem() paints what belongs to the whole
 * object, then handles its components one by one. Between frames the painter keeps the minimap's
 * object lists, sampled routes, its position in the log and the current notices.
 */
#include "app/desktop/canvas_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "app/desktop/texture_cache.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/minimap.h"
#include "engine/ui/modal_panel.h"
#include "engine/vehicle/racing_line.h"
#include "engine/ui/text.h"

namespace desktop {

namespace {

ImU32 Col(engine::Color c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.f, 1.f)});
}
ImVec2 TopLeft(const engine::Rect& r) { return {r.x, r.y}; }
ImVec2 BottomRight(const engine::Rect& r) { return {r.x + r.width, r.y + r.height}; }

const engine::Color kAccent{0.98f, 0.62f, 0.12f, 1};
const engine::Color kField{0.93f, 0.94f, 0.96f, 1};
const engine::Color kInk{0.08f, 0.09f, 0.12f, 1};
const engine::Color kPaper{0.95f, 0.96f, 0.97f, 1};

// Letters that read on a field: the scene's picture behind them, or the light default.
engine::Color InkOn(const engine::GameObject& o) {
    // Weighs the channels by how bright they look, green most. A tint of (0.2, 0.2, 0.3) gives
    // about 0.21, under one half, so the letters are light. Only the tint counts, not the sprite's
    // pixels or the alpha.
    auto* image = o.GetComponent<engine::Image>();
    if (!image || !image->enabled()) return kInk;
    engine::Color c = image->color;
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 0.5f ? kPaper : kInk;
}

// Texts in Arabic presentation forms are stored in display order, read from the right:
// their first line is the right end of the string.
bool ReadsRightToLeft(const std::string& s) {
    // One such letter anywhere switches the whole text to right-to-left. Testing byte by byte
    // works because UTF-8 lead bytes do not occur inside another character.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        if (a == 0xEF && (b == 0xB9 || b == 0xBA || b == 0xBB)) return true;  // U+FE40 .. U+FEFF
        if (a == 0xD8 || a == 0xD9 || a == 0xDA || a == 0xDB) return true;     // U+0600 .. U+06FF
    }
    return false;
}

// Splits at each single space and keeps empty pieces, so double spaces survive when the words are
// joined again: "a  b" gives "a", "" and "b". An empty string gives one empty word, which is how
// PaintText() keeps blank lines.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= s.size()) {
        size_t sp = s.find(' ', at);
        if (sp == std::string::npos) sp = s.size();
        out.push_back(s.substr(at, sp - at));
        at = sp + 1;
    }
    return out;
}

// Every component of a kind, shown or not, as handles that read empty once it is gone.
template <class T>
void FindAll(const engine::Engine& engine, std::vector<engine::Ref<T>>& out) {
    out.clear();
    for (T* c : engine.FindObjectsOfTypeAll<T>()) out.emplace_back(c);
}

}  // namespace

// Draws text wrapped to the rectangle's width and centred in its height; `r` and `size` are in
// window pixels.
void CanvasPainter::PaintText(const engine::Rect& r, const std::string& text, float size, engine::Color color,
                              int alignment) {
    if (text.empty() || size < 1) return;
    auto width = [&](const std::string& s) { return font_->CalcTextSizeA(size, FLT_MAX, 0, s.c_str()).x; };
    std::vector<std::string> lines;
    bool rtl = ReadsRightToLeft(text);
    size_t start = 0;
    // The <= lets a text that ends in a newline have a last, empty line, which counts towards the
    // height.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::vector<std::string> words = Words(text.substr(start, nl - start));
        // Reading starts at the right end, so wrapping has to as well. For the stored "C B A" the
        // words are taken as A, B, C and each is put in front of the line: if C no longer fits,
        // the lines are "B A" and then "C".
        if (rtl) std::reverse(words.begin(), words.end());
        std::vector<std::string> para;
        std::string line;
        for (const std::string& w : words) {
            std::string next = line.empty() ? w : (rtl ? w + " " + line : line + " " + w);
            // A line breaks only if it already holds something, so a word wider than the rectangle
            // gets its own line and sticks out instead of being cut.
            if (!line.empty() && width(next) > r.width) {
                para.push_back(line);
                line = w;
            } else {
                line = next;
            }
        }
        para.push_back(line);
        lines.insert(lines.end(), para.begin(), para.end());
        start = nl + 1;
    }
    // Lines are exactly `size` apart. Two lines of 30 in a height of 100 start 20 below the top; a
    // block taller than the rectangle sticks out equally above and below.
    float y = r.y + (r.height - size * float(lines.size())) * 0.5f;
    for (const std::string& line : lines) {
        float w = width(line);
        float x = alignment == engine::Text::kLeft ? r.x : (alignment == engine::Text::kRight ? r.x + r.width - w
                                                                                            : r.x + (r.width - w) * 0.5f);
        draw_->AddText(font_, size, {x, y}, Col(color), line.c_str(), line.c_str() + line.size());
        y += size;
    }
}

void CanvasPainter::Paint(const engine::Engine& engine, const Canvas& canvas, const CanvasPointer& pointer,
                          ImFont* font, TextureCache& textures, float hoverX, float hoverY) {
    // The background list lies behind ImGui's own windows and behind the foreground list used for
    // video clips.
    draw_ = ImGui::GetBackgroundDrawList();
    font_ = font;
    canvas_ = &canvas;
    pointer_ = &pointer;
    textures_ = &textures;
    time_ = engine.time().unscaledTime;
    engine_ = &engine;
    // One target is found for the whole frame and compared by object, so at most one object's
    // items are highlighted.
    engine::Component* hovered = CanvasPointer::Target(engine, hoverX, hoverY);
    draw_->PushClipRect({canvas.x, canvas.y}, {canvas.x + canvas.width, canvas.y + canvas.height});
    for (const CanvasItem& item : Canvas::Items(engine))
        PaintItem(item, hovered && hovered->gameObject() == item.object);
    // The pointer may still hold a list whose widget has since been hidden, hence the check before
    // painting it.
    if (engine::Dropdown* list = pointer.openList(); list && list->isActiveAndEnabled()) PaintOpenList(*list);
    PaintNotices(engine);
    draw_->PopClipRect();
}

// Shows recent error lines from the log at the top of the picture.
void CanvasPainter::PaintNotices(const engine::Engine& engine) {
    constexpr double kShownFor = 8;
    constexpr size_t kMostShown = 3;
    const std::string kError = "error: ";
    const auto& lines = engine.log().lines();
    // logSeen_ persists between frames, so a line is looked at once and cannot raise a second
    // notice; this relies on the log only growing at its end. rfind() from position 0 tests for
    // the prefix without searching the rest of the line.
    for (; logSeen_ < lines.size(); ++logSeen_)
        if (lines[logSeen_].rfind(kError, 0) == 0) notices_.push_back({lines[logSeen_].substr(kError.size()), time_ + kShownFor});
    while (!notices_.empty() && (notices_.front().until < time_ || notices_.size() > kMostShown)) notices_.pop_front();
    float y = 20;
    for (const Notice& n : notices_) {
        engine::Rect box = canvas_->ToWindow({160, y, 1600, 70});
        draw_->AddRectFilled(TopLeft(box), BottomRight(box), Col({0.35f, 0.05f, 0.05f, 0.9f}), 8 * canvas_->scaleY());
        engine::Rect inner = canvas_->ToWindow({180, y, 1560, 70});
        PaintText(inner, n.text, 28 * canvas_->scaleY(), {1, 0.92f, 0.9f, 1}, engine::Text::kCenter);
        y += 80;
    }
}

// Layers matter here: a modal's dimming, then the picture or button fill, the button's state and
// border, and finally the components. A button whose image is fully clear ends the method early,
// so its other components are not painted either.
void CanvasPainter::PaintItem(const CanvasItem& item, bool hovered) {
    engine::GameObject& o = *item.object;
    engine::Rect r = canvas_->ToWindow(item.rect);
    float s = canvas_->scaleY();
    auto* modal = o.GetComponent<engine::ModalPanel>();
    if (modal && !modal->enabled()) modal = nullptr;
    // The dimming covers the whole canvas and so darkens the items painted before this one; the
    // panel itself and later items stay bright.
    if (modal)
        draw_->AddRectFilled({canvas_->x, canvas_->y}, {canvas_->x + canvas_->width, canvas_->y + canvas_->height},
                             Col({0, 0, 0, std::clamp(modal->dim, 0.f, 1.f)}));
    auto* button = o.GetComponent<engine::Button>();
    if (button && !button->enabled()) button = nullptr;
    // A button with a clear picture is a place to press, not a thing to see (the splash's).
    if (auto* image = o.GetComponent<engine::Image>(); button && image && image->enabled() && image->color.a <= 0)
        return;
    float rounding = button ? 10 * s : (modal ? 18 * s : 0);

    if (auto* image = o.GetComponent<engine::Image>(); image && image->enabled()) {
        // Without a sprite, or when no texture comes back for it, the rectangle is filled with the
        // image's colour, so the widget remains visible.
        GLuint tex = image->sprite.empty() ? 0 : textures_->Get(image->sprite);
        if (tex)
            draw_->AddImageRounded(reinterpret_cast<ImTextureID>(uintptr_t(tex)), TopLeft(r), BottomRight(r), {0, 0},
                                   {1, 1}, Col(image->color), rounding);
        else
            draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col(image->color), rounding);
    } else if (button) {
        draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col({0.15f, 0.19f, 0.28f, 0.92f}), rounding);
    }
    if (modal) draw_->AddRect(TopLeft(r), BottomRight(r), Col({1, 1, 1, 0.16f}), rounding, 0, std::max(1.f, 2 * s));
    // The states exclude each other in this order: a disabled button shows neither press nor
    // hover, and a pressed one shows no hover. They are translucent layers over the picture, and
    // the label comes later, so it is not tinted.
    if (button) {
        if (!button->interactable)
            draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col({0.2f, 0.2f, 0.2f, 0.45f}), rounding);
        else if (pointer_->IsPressed(button))
            draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col({0, 0, 0, 0.25f}), rounding);
        else if (hovered)
            draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col({1, 1, 1, 0.14f}), rounding);
        draw_->AddRect(TopLeft(r), BottomRight(r), Col({1, 1, 1, 0.35f}), rounding, 0, std::max(1.f, 2 * s));
    }

    // Components are painted in the object's own order, so a later one covers an earlier one. A
    // component takes the first branch whose type matches.
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* slider = dynamic_cast<engine::Slider*>(c.get())) {
            float span = slider->maxValue - slider->minValue;
            // Dividing by the signed span also works for a reversed range: from 10 down to 0, the
            // value 4 gives -6 / -10 = 0.6. An empty range puts the knob at the left.
            float t = span != 0 ? std::clamp((slider->value - slider->minValue) / span, 0.f, 1.f) : 0.f;
            float cy = r.y + r.height * 0.5f, th = std::max(3.f, r.height * 0.22f);
            draw_->AddRectFilled({r.x, cy - th / 2}, {r.x + r.width, cy + th / 2}, Col({0.2f, 0.22f, 0.26f, 0.9f}), th);
            draw_->AddRectFilled({r.x, cy - th / 2}, {r.x + r.width * t, cy + th / 2}, Col(kAccent), th);
            draw_->AddCircleFilled({r.x + r.width * t, cy}, r.height * 0.42f, Col({0.97f, 0.97f, 0.97f, 1}));
            draw_->AddCircle({r.x + r.width * t, cy}, r.height * 0.42f, Col(kAccent), 0, std::max(1.f, 3 * s));
        } else if (auto* toggle = dynamic_cast<engine::Toggle*>(c.get())) {
            // The box is square and sits at the left end: a 300 x 40 toggle gets a 40 x 40 box.
            float side = std::min(r.height, r.width);
            engine::Rect box{r.x, r.y + (r.height - side) / 2, side, side};
            draw_->AddRectFilled(TopLeft(box), BottomRight(box), Col(toggle->isOn ? kAccent : kField), 6 * s);
            draw_->AddRect(TopLeft(box), BottomRight(box), Col({0.1f, 0.1f, 0.1f, 0.6f}), 6 * s, 0, 2 * s);
            if (toggle->isOn) {
                ImVec2 a{box.x + side * 0.22f, box.y + side * 0.52f}, b{box.x + side * 0.42f, box.y + side * 0.72f},
                    e{box.x + side * 0.78f, box.y + side * 0.3f};
                draw_->AddLine(a, b, Col({1, 1, 1, 1}), std::max(2.f, side * 0.12f));
                draw_->AddLine(b, e, Col({1, 1, 1, 1}), std::max(2.f, side * 0.12f));
            }
        } else if (auto* list = dynamic_cast<engine::Dropdown*>(c.get())) {
            // An object with an Image has had its chance to paint a background above, so the
            // default field is left out.
            if (!o.GetComponent<engine::Image>()) draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col(kField), 6 * s);
            draw_->AddRect(TopLeft(r), BottomRight(r), Col({0.1f, 0.1f, 0.1f, 0.5f}), 6 * s, 0, 2 * s);
            // A value outside the options, such as -1, shows an empty field instead of reading
            // past the list.
            std::string shown = list->value >= 0 && list->value < int(list->options.size())
                                    ? list->options[size_t(list->value)] : "";
            float pad = r.height * 0.3f;
            engine::Color ink = InkOn(o);
            // The text's rectangle stops short by half the height on the right, leaving room for
            // the arrow.
            PaintText({r.x + pad, r.y, r.width - 2 * pad - r.height * 0.5f, r.height}, shown, r.height * 0.55f, ink,
                      engine::Text::kLeft);
            float ax = r.x + r.width - pad - r.height * 0.3f, ay = r.y + r.height * 0.42f, aw = r.height * 0.18f;
            draw_->AddTriangleFilled({ax - aw, ay}, {ax + aw, ay}, {ax, ay + aw * 1.2f}, Col(ink));
        } else if (auto* field = dynamic_cast<engine::InputField*>(c.get())) {
            bool focused = pointer_->focused() == field;
            if (!o.GetComponent<engine::Image>()) draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col(kField), 6 * s);
            draw_->AddRect(TopLeft(r), BottomRight(r), Col(focused ? kAccent : engine::Color{0.1f, 0.1f, 0.1f, 0.5f}),
                           6 * s, 0, (focused ? 3 : 2) * s);
            float pad = r.height * 0.25f, size = r.height * 0.55f;
            engine::Rect inner{r.x + pad, r.y, r.width - 2 * pad, r.height};
            engine::Color ink = InkOn(o);
            PaintText(inner, field->text, size, ink, engine::Text::kLeft);
            // Half a second on, half a second off: at 1.2 the product truncates to 2 and the caret
            // shows, at 1.7 to 3 and it is hidden.
            if (focused && int(time_ * 2) % 2 == 0) {
                // Measured at the same size as the text was drawn, so the caret lands just after
                // its last letter.
                float cx = inner.x + font_->CalcTextSizeA(size, FLT_MAX, 0, field->text.c_str()).x + 2;
                draw_->AddLine({cx, r.y + r.height * 0.2f}, {cx, r.y + r.height * 0.8f}, Col(ink), 2 * s);
            }
        } else if (auto* picker = dynamic_cast<engine::ColorPicker*>(c.get())) {
            ColorWheel wheel(r);
            Hsv hsv = ToHsv(picker->color);
            ImU32 hue = Col(FromHsv({hsv.h, 1, 1}, 1)), white = Col({1, 1, 1, 1}), black = Col({0, 0, 0, 1}),
                  clear = Col({0, 0, 0, 0});
            // Two gradients on top of each other make the square: white to pure hue from left to
            // right for saturation, then clear to black from top to bottom for value.
            draw_->AddRectFilledMultiColor(TopLeft(wheel.square), BottomRight(wheel.square), white, hue, hue, white);
            draw_->AddRectFilledMultiColor(TopLeft(wheel.square), BottomRight(wheel.square), clear, clear, black, black);
            // Between neighbouring sixths of the hue circle the colour changes in a straight line,
            // so six plain gradients reproduce the strip; a single one would miss the hues in
            // between.
            for (int i = 0; i < 6; ++i) {
                float y0 = wheel.strip.y + wheel.strip.height * float(i) / 6, y1 = y0 + wheel.strip.height / 6;
                ImU32 a = Col(FromHsv({float(i) / 6, 1, 1}, 1)), b = Col(FromHsv({float(i + 1) / 6, 1, 1}, 1));
                draw_->AddRectFilledMultiColor({wheel.strip.x, y0}, {wheel.strip.x + wheel.strip.width, y1}, a, a, b, b);
            }
            // Value grows upwards while y grows downwards, hence 1 - v. The white ring and the
            // black one around it keep the mark visible on dark and light colours alike.
            ImVec2 mark{wheel.square.x + hsv.s * wheel.square.width, wheel.square.y + (1 - hsv.v) * wheel.square.height};
            draw_->AddCircle(mark, 9 * s, white, 0, 3 * s);
            draw_->AddCircle(mark, 11 * s, black, 0, 1.5f * s);
            float hy = wheel.strip.y + hsv.h * wheel.strip.height;
            draw_->AddRect({wheel.strip.x - 2 * s, hy - 3 * s}, {wheel.strip.x + wheel.strip.width + 2 * s, hy + 3 * s},
                           white, 2 * s, 0, 2 * s);
            // Alpha is forced to 1 so that the swatch shows the colour itself, even for a
            // transparent pick.
            draw_->AddRectFilled(TopLeft(wheel.swatch), BottomRight(wheel.swatch), Col({picker->color.r, picker->color.g, picker->color.b, 1}),
                                 wheel.swatch.height * 0.25f);
            draw_->AddRect(TopLeft(wheel.swatch), BottomRight(wheel.swatch), white, wheel.swatch.height * 0.25f, 0, 2 * s);
        } else if (auto* touch = dynamic_cast<engine::TouchControl*>(c.get())) {
            PaintTouch(*touch, r, o.GetComponent<engine::Image>() != nullptr);
        } else if (auto* map = dynamic_cast<engine::Minimap*>(c.get())) {
            PaintMinimap(*map, r);
        } else if (auto* text = dynamic_cast<engine::Text*>(c.get())) {
            // fontSize is in canvas units and is scaled here; the rectangle has been converted
            // already.
            PaintText(r, text->text, text->fontSize * s, text->color, text->alignment);
        }
    }
}

// What minimaps draw from the scene, looked up again only when objects come or go: a scene's
// objects are many and the minimap is drawn every frame.
const CanvasPainter::MinimapScene& CanvasPainter::MinimapSceneNow() {
    MinimapScene& m = minimapScene_;
    // The load count is compared too, because two scenes can hold equally many objects. The lists
    // include hidden objects, so those who draw from them check for activity, and handles of
    // destroyed objects read empty.
    if (m.loads == engine_->sceneLoadCount() && m.objects == engine_->objects().size()) return m;
    m.loads = engine_->sceneLoadCount();
    m.objects = engine_->objects().size();
    FindAll(*engine_, m.pictures);
    FindAll(*engine_, m.icons);
    FindAll(*engine_, m.lines);
    return m;
}

// A driving line sampled every few metres, once: lines do not move while a scene runs.
const std::vector<engine::Vec3>& CanvasPainter::RouteOf(const engine::RacingLine& line) {
    constexpr float kStep = 4;
    constexpr int kMostPoints = 4000;
    auto [it, made] = routes_.try_emplace(line.Id().index);
    // Routes are stored by slot index; a different generation means another line now uses the
    // slot, so the points are sampled afresh.
    if (made || it->second.generation != line.Id().generation) {
        it->second.generation = line.Id().generation;
        it->second.points.clear();
        const float length = line.length();
        // A length of 1000 gives 250 points. A short line still gets one per control point: length
        // 30 with 12 of them gives 12 instead of 7.
        const int n = std::clamp(int(length / kStep), line.count(), kMostPoints);
        for (int i = 0; i < n && length > 0; ++i) it->second.points.push_back(line.PointAt(length * float(i) / float(n)));
        // The loop above stops one step before the end. An open line needs its end point added; a
        // closed one is joined to its start when drawn.
        if (!line.loop && length > 0) it->second.points.push_back(line.PointAt(length));
    }
    return it->second.points;
}

// Paints the background, then one kind of map, then icons and the player's arrow. The first active
// scene picture that has an image comes first, then the map's own picture; routes are drawn only
// when neither gives a texture.
void CanvasPainter::PaintMinimap(const engine::Minimap& map, const engine::Rect& r) {
    const float s = canvas_->scaleY(), rounding = 14 * s;
    draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col(map.background), rounding);
    engine::Minimap::View view = map.CurrentView();
    // `true` intersects with the canvas clip already in force, so a map hanging over the picture's
    // edge does not spill into the window's bars.
    draw_->PushClipRect(TopLeft(r), BottomRight(r), true);
    const MinimapScene& scene = MinimapSceneNow();
    const engine::MinimapPicture* world = nullptr;
    for (const auto& p : scene.pictures)
        if (p && p->gameObject()->activeInHierarchy()) {
            world = p.Get();
            break;
        }
    GLuint tex = 0;
    if (world && world->image) {
        // The view is taken again for this picture's centre and size, because the texture
        // coordinates below must refer to the area it covers.
        view = map.CurrentView(world->center, world->size);
        tex = textures_->Get("minimap " + world->name, *world->image);
    } else if (!map.picture.empty()) {
        tex = textures_->Get(map.picture);
    }
    if (tex) {
        draw_->AddImageRounded(reinterpret_cast<ImTextureID>(uintptr_t(tex)), TopLeft(r), BottomRight(r),
                               {view.u0, view.v0}, {view.u1, view.v1}, Col({1, 1, 1, 0.92f}), rounding);
    } else if (map.showRoutes) {
        // Converts a width in the world to pixels: 10 in a view of 200 on a map 300 pixels wide
        // gives 15. The minimum of 2 keeps routes visible in a wide view.
        const float width = std::max(2.f, map.routeWidth / view.size * r.width);
        std::vector<ImVec2> strip;
        for (const auto& ref : scene.lines) {
            const engine::RacingLine* line = ref.Get();
            if (!line || !line->gameObject()->activeInHierarchy()) continue;
            strip.clear();
            for (const engine::Vec3& p : RouteOf(*line))
                strip.push_back({r.x + view.ToX(p) * r.width, r.y + view.ToY(p) * r.height});
            draw_->AddPolyline(strip.data(), int(strip.size()), Col(map.routeColor),
                               line->loop ? ImDrawFlags_Closed : ImDrawFlags_None, width);
        }
    }
    for (const engine::MinimapIcon* icon : engine::MinimapIcon::Shown(scene.icons)) {
        // Positions become fractions of the view, so an icon at 1.7 across is drawn at 0.96.
        const engine::Vec3 at = icon->gameObject()->position();
        // Icons out of view wait at the edge, so the way to the next marker always shows.
        const float u = std::clamp(view.ToX(at), 0.04f, 0.96f), v = std::clamp(view.ToY(at), 0.04f, 0.96f);
        const ImVec2 p{r.x + u * r.width, r.y + v * r.height};
        const float radius = icon->size * 0.5f * s;
        draw_->AddCircleFilled(p, radius * 1.3f, Col({0, 0, 0, 0.5f}));
        draw_->AddCircleFilled(p, radius, Col(icon->color));
    }
    if (map.playerTarget) {
        const ImVec2 c{r.x + r.width / 2, r.y + r.height / 2};
        // Heading is in degrees, clockwise from the top: at 0 the arrow's tip points up, at 90 to
        // the right. `along` runs towards the tip and `across` to its right.
        const float a = map.Heading() * 0.0174533f, size = 24 * s;
        auto point = [&](float along, float across) {
            return ImVec2{c.x + std::sin(a) * along + std::cos(a) * across, c.y - std::cos(a) * along + std::sin(a) * across};
        };
        draw_->AddTriangleFilled(point(size, 0), point(-size * 0.7f, size * 0.65f), point(-size * 0.7f, -size * 0.65f),
                                 Col(map.playerColor));
        draw_->AddTriangle(point(size, 0), point(-size * 0.7f, size * 0.65f), point(-size * 0.7f, -size * 0.65f),
                           Col({0, 0, 0, 0.8f}), 2 * s);
    }
    // Popped before the frame is drawn, so that the map's clip does not cut into its stroke.
    draw_->PopClipRect();
    draw_->AddRect(TopLeft(r), BottomRight(r), Col({1, 1, 1, 0.5f}), rounding, 0, 3 * s);
}

// Draws an on-screen control from its current state; holding it makes the light parts more opaque.
// A Hold area that has an Image gets no extra fill.
void CanvasPainter::PaintTouch(const engine::TouchControl& touch, const engine::Rect& r, bool pictured) {
    const float s = canvas_->scaleY();
    const ImU32 light = Col({1, 1, 1, touch.held() ? 0.9f : 0.7f}), shade = Col({0, 0, 0, 0.35f});
    switch (touch.kind) {
        case engine::TouchKind::Hold:
            if (!pictured)
                draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col({1, 1, 1, touch.held() ? 0.35f : 0.15f}),
                                     r.height * 0.2f);
            break;
        case engine::TouchKind::Slider: {
            const float cy = r.y + r.height / 2, th = r.height * 0.18f;
            draw_->AddRectFilled({r.x, cy - th}, {r.x + r.width, cy + th}, shade, th);
            draw_->AddLine({r.x + r.width / 2, cy - th * 2}, {r.x + r.width / 2, cy + th * 2}, light, 2 * s);
            // A deflection of -1 puts the knob at the left end, 0 in the middle and 1 at the
            // right; -0.5 lands a quarter of the way along.
            const float kx = r.x + r.width * (0.5f + 0.5f * touch.deflection());
            draw_->AddCircleFilled({kx, cy}, r.height * 0.42f, light);
            draw_->AddCircle({kx, cy}, r.height * 0.42f, Col(kAccent), 0, 3 * s);
            break;
        }
        case engine::TouchKind::Wheel: {
            const ImVec2 c{r.x + r.width / 2, r.y + r.height / 2};
            const float radius = std::min(r.width, r.height) * 0.4f, rim = radius * 0.14f;
            // Deflection is a share of maxAngle in degrees: 0.5 of 90 turns the wheel 45 degrees.
            // Sine for x and minus cosine for y measure the angle clockwise from the top.
            const float turn = touch.deflection() * touch.maxAngle * 0.0174533f;
            // The wider dark ring goes first and shows on both sides of the light one as an
            // outline.
            draw_->AddCircle(c, radius, shade, 0, rim * 1.6f);
            draw_->AddCircle(c, radius, light, 0, rim);
            // Three spokes and a mark at the top that show how far the wheel is turned.
            for (float spoke : {1.5707963f, -1.5707963f, 3.14159265f}) {
                const float a = turn + spoke;
                draw_->AddLine(c, {c.x + std::sin(a) * radius, c.y - std::cos(a) * radius}, light, rim * 0.8f);
            }
            draw_->AddCircleFilled({c.x + std::sin(turn) * radius, c.y - std::cos(turn) * radius}, rim * 0.9f,
                                   Col(kAccent));
            draw_->AddCircleFilled(c, radius * 0.2f, light);
            break;
        }
    }
}

// Expects the pointer's open list, as Paint() passes it. The layout gives entries in canvas units
// and decides which are visible; its indices are used on the options directly, so they must lie
// within them.
void CanvasPainter::PaintOpenList(const engine::Dropdown& list) {
    const CanvasPointer::ListLayout layout = pointer_->OpenListLayout();
    float s = canvas_->scaleY();
    for (int i = layout.first; i < layout.first + layout.shown; ++i) {
        engine::Rect r = canvas_->ToWindow(layout.Entry(i));
        bool chosen = i == list.value;
        draw_->AddRectFilled(TopLeft(r), BottomRight(r), Col(chosen ? engine::Color{1, 0.85f, 0.6f, 1} : kField));
        draw_->AddRect(TopLeft(r), BottomRight(r), Col({0.1f, 0.1f, 0.1f, 0.3f}), 0, 0, s);
        float pad = r.height * 0.3f;
        PaintText({r.x + pad, r.y, r.width - 2 * pad, r.height}, list.options[size_t(i)], r.height * 0.55f, kInk,
                  engine::Text::kLeft);
    }
    if (layout.shown < layout.count) {  // more than fits: a bar shows where the shown part lies
        engine::Rect first = canvas_->ToWindow(layout.Entry(layout.first));
        engine::Rect last = canvas_->ToWindow(layout.Entry(layout.first + layout.shown - 1));
        // Taking the smaller and larger y makes the bar work whether entries run downwards or
        // upwards.
        float top = std::min(first.y, last.y), span = std::max(first.y, last.y) + last.height - top;
        float x = first.x + first.width - 8 * s;
        // The bar covers the same share of the height as the shown entries do of the list: with 20
        // options, 8 shown from index 5, it runs from 25% to 65%.
        float y0 = top + span * float(layout.first) / float(layout.count);
        float y1 = top + span * float(layout.first + layout.shown) / float(layout.count);
        draw_->AddRectFilled({x, y0}, {x + 5 * s, y1}, Col({0.1f, 0.1f, 0.1f, 0.55f}), 3 * s);
    }
}

}  // namespace desktop
