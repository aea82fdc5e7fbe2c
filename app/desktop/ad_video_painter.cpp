/*
 * Paints one frame of a playing clip from its data and elapsed time: positions, fades and the
 * countdown are computed afresh, so no animation state is kept between frames. Paint() stores the
 * draw list, font and canvas in members first, because Text() and Car() read them. Layers go on
 * from back to front, since later shapes cover earlier ones. The layout is in 1920 x 1080 canvas
 * units, scaled to window pixels just before drawing. AdVideoTakesPress() handles presses and
 * shares only CloseButton() with the drawing.
 */
#include "app/desktop/ad_video_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/desktop/texture_cache.h"
#include "engine/ads/ad_system.h"

namespace desktop {

namespace {

constexpr float kPi = 3.14159265f;

// Only alpha is clamped, so a fade may overshoot its range; the colour channels go through as
// given.
unsigned Rgba(float r, float g, float b, float a) {
    return ImGui::ColorConvertFloat4ToU32({r, g, b, std::clamp(a, 0.f, 1.f)});
}

// Eases from 0 to 1 with no speed at either end: 0.25 gives 0.0625 * 2.5 = 0.156. The clamp holds
// the result at 0 before an effect starts and at 1 after it ends, so callers can pass times
// outside its span.
float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// x and y are in canvas units, like CloseButton(). The result is true wherever the press lands
// during a clip, so the caller can keep it from the widgets underneath.
bool AdVideoTakesPress(engine::Engine& engine, float x, float y) {
    engine::LocalVideoService* video = engine::AdSystem::Of(engine).local();
    if (!video || !video->playing()) return false;
    if (AdVideoPainter::CloseButton().Contains(x, y)) video->Close();
    return true;
}

// `align` is the share of the text's width that lies left of x: 0 starts there, 0.5 centres on it,
// 1 ends there. The width is measured at the scaled size and is already in window pixels, so it is
// subtracted after x has been scaled.
void AdVideoPainter::Text(float x, float y, float size, const std::string& text, unsigned color, float align) {
    float s = canvas_->scaleY();
    float width = font_->CalcTextSizeA(size * s, FLT_MAX, 0, text.c_str()).x;
    ImVec2 at{canvas_->x + x * canvas_->scaleX() - width * align, canvas_->y + y * s};
    draw_->AddText(font_, size * s, at, color, text.c_str(), text.c_str() + text.size());
}

// A side view of a sports car, its nose to the right, centred on (x, y) in canvas units;
// `yaw` leans it as if it slid sideways.
void AdVideoPainter::Car(float x, float y, float scale, float yaw, engine::Color paint, float time) {
    const float c = std::cos(yaw), sn = std::sin(yaw);
    // Turns a point about the car's centre, scales it, then maps it to the window. As y grows
    // downwards, a positive yaw dips the nose: at 0.1 the point (200, 0) moves about 20 units
    // down.
    auto at = [&](float px, float py) {
        float rx = px * c - py * sn, ry = px * sn + py * c;
        return ImVec2{canvas_->x + (x + rx * scale) * canvas_->scaleX(), canvas_->y + (y + ry * scale) * canvas_->scaleY()};
    };
    const ImVec2 body[] = {at(-200, 10), at(-195, -30), at(-120, -45), at(-60, -90), at(60, -92), at(120, -50),
                           at(200, -35), at(215, 0),    at(205, 25),   at(-195, 25)};
    const ImVec2 glass[] = {at(-45, -80), at(50, -82), at(95, -48), at(-100, -46)};
    // Radii and line widths take the vertical scale alone, so the wheels stay round even if the
    // two canvas scales differ.
    const float k = canvas_->scaleY() * scale;
    const ImVec2 shadow = at(0, 52);
    draw_->AddRectFilled({shadow.x - 240 * k, shadow.y - 12 * k}, {shadow.x + 240 * k, shadow.y + 12 * k},
                         Rgba(0, 0, 0, 0.45f), 12 * k);
    draw_->AddConvexPolyFilled(body, 10, Rgba(paint.r, paint.g, paint.b, 1));
    draw_->AddConvexPolyFilled(glass, 4, Rgba(0.08f, 0.1f, 0.14f, 0.95f));
    draw_->AddLine(at(-180, -20), at(190, -22), Rgba(1, 1, 1, 0.35f), 4 * k);
    draw_->AddRectFilled(at(195, -20), at(212, -8), Rgba(1, 0.95f, 0.7f, 1));
    draw_->AddRectFilled(at(-198, -22), at(-186, -10), Rgba(0.9f, 0.1f, 0.1f, 1));
    for (float wx : {-125.f, 130.f}) {
        draw_->AddCircleFilled(at(wx, 25), 42 * k, Rgba(0.05f, 0.05f, 0.06f, 1));
        draw_->AddCircleFilled(at(wx, 25), 24 * k, Rgba(0.7f, 0.72f, 0.75f, 1));
        draw_->AddCircleFilled(at(wx, 25), 8 * k, Rgba(0.2f, 0.2f, 0.22f, 1));
        for (int spoke = 0; spoke < 5; ++spoke) {
            // With y downwards a growing angle turns clockwise, which is how wheels roll when the
            // nose points right. 14 radians a second is about 2.2 turns; the five spokes sit 72
            // degrees apart.
            float a = time * 14.f + float(spoke) * 2 * kPi / 5;
            draw_->AddLine(at(wx + 9 * std::cos(a), 25 + 9 * std::sin(a)), at(wx + 22 * std::cos(a), 25 + 22 * std::sin(a)),
                           Rgba(0.25f, 0.25f, 0.28f, 1), 4 * k);
        }
    }
}

void AdVideoPainter::Paint(const engine::LocalVideoService::Playing& clip, bool closable, const Canvas& canvas,
                           ImFont* font, TextureCache& textures) {
    // The foreground list lies above the background list that CanvasPainter draws to, so the clip
    // covers the widgets. The canvas pointer is borrowed from the caller and is set again on each
    // call.
    draw_ = ImGui::GetForegroundDrawList();
    font_ = font;
    canvas_ = &canvas;
    const float t = float(clip.elapsed);
    const float length = float(engine::LocalVideoService::kLength);
    const ImVec2 topLeft{canvas.x, canvas.y}, bottomRight{canvas.x + canvas.width, canvas.y + canvas.height};
    // The car and its smoke start beyond the left edge; the clip rectangle keeps them out of the
    // window's bars.
    draw_->PushClipRect(topLeft, bottomRight);
    draw_->AddRectFilled(topLeft, bottomRight, Rgba(0, 0, 0, 1));

    // The picture creeps closer for the whole clip.
    if (unsigned tex = textures.Get(clip.video.picture)) {
        // The visible part shrinks from the full width to 0.88 of it while its left edge moves
        // from 0 to 0.06, so it stays centred sideways. The picture fades in from the black fill
        // over the first 0.6 seconds.
        float zoom = 1.f - 0.12f * (t / length), pan = 0.06f * (t / length);
        draw_->AddImage(reinterpret_cast<ImTextureID>(uintptr_t(tex)), topLeft, bottomRight, {pan, 0.02f},
                        {pan + zoom, 0.02f + zoom}, Rgba(1, 1, 1, Smooth(t / 0.6f)));
    }
    // Corner colours run clockwise from the top left: clear above, dark below, so the white title
    // reads over a bright picture.
    draw_->AddRectFilledMultiColor({canvas.x, canvas.y + canvas.height * 0.45f}, bottomRight, Rgba(0, 0, 0, 0),
                                   Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 0.85f), Rgba(0, 0, 0, 0.85f));

    // A road that streams by under the car.
    auto toWindow = [&](float x, float y) { return ImVec2{canvas.x + x * canvas.scaleX(), canvas.y + y * canvas.scaleY()}; };
    draw_->AddRectFilled(toWindow(0, 660), toWindow(1920, 770), Rgba(0.07f, 0.07f, 0.09f, 0.92f));
    draw_->AddRectFilled(toWindow(0, 660), toWindow(1920, 666), Rgba(0.9f, 0.9f, 0.9f, 0.5f));
    // The first dash starts between -320 and 0, so the left edge never lacks one. At t = 0.5 the
    // offset is 700 mod 320 = 60, which puts dashes at -60, 260, 580 and so on.
    for (float dash = -std::fmod(t * 1400.f, 320.f); dash < 1920; dash += 320)
        draw_->AddRectFilled(toWindow(dash, 742), toWindow(dash + 160, 750), Rgba(0.95f, 0.8f, 0.3f, 0.85f));

    // A car drifts in from the left, smoke behind it, and settles in the middle.
    const engine::Color paint = clip.video.paint;
    float arrive = Smooth(t / 3.2f);
    // Travels from -300, outside the picture, to 960, its middle, in 3.2 seconds.
    float carX = -300 + arrive * 1260, carY = 620;
    // The lean follows half a sine wave, peaking near 0.12 radians at 1.6 seconds and back at zero
    // on arrival. min() holds it there, leaving just the small sway.
    float slide = std::sin(std::min(t, 3.2f) / 3.2f * kPi) * 0.12f + 0.02f * std::sin(t * 2.3f);
    for (int i = 0; i < 14; ++i) {
        float age = float(i) * 0.18f;
        // Each puff repeats a 2.5 second life, and 14 of them 0.18 apart spread over about one
        // whole cycle. A puff grows from 30 to 180 and has faded to nothing when it wraps, so its
        // jump back to the car is not seen.
        float puff = std::fmod(t + age, 2.5f);
        float px = carX - 200 - puff * 300 + 40 * std::sin(float(i) * 1.7f), py = carY + 50 - puff * 70;
        draw_->AddCircleFilled({canvas.x + px * canvas.scaleX(), canvas.y + py * canvas.scaleY()},
                               (30 + puff * 60) * canvas.scaleY(), Rgba(0.85f, 0.85f, 0.88f, 0.28f * (1 - puff / 2.5f)));
    }
    Car(carX, carY, 1.25f, -slide, paint, t);

    // The title slides in; its line fades in after it.
    float titleIn = Smooth((t - 1.f) / 0.8f);
    Text(120 + (1 - titleIn) * 600, 820, 120, clip.video.title, Rgba(1, 1, 1, titleIn));
    draw_->AddRectFilled({canvas.x + 124 * canvas.scaleX(), canvas.y + 950 * canvas.scaleY()},
                         {canvas.x + (124 + 420 * titleIn) * canvas.scaleX(), canvas.y + 958 * canvas.scaleY()},
                         Rgba(paint.r, paint.g, paint.b, titleIn));
    Text(124, 975, 44, clip.video.line, Rgba(0.92f, 0.93f, 0.95f, Smooth((t - 2.f) / 0.8f)));
    Text(60, 50, 34, "A message from DRIFT", Rgba(1, 1, 1, 0.8f));

    // The seconds until the reward, in a ring that fills.
    int left = std::max(0, int(std::ceil(length - t)));
    ImVec2 ring{canvas.x + 1440 * canvas.scaleX(), canvas.y + 85 * canvas.scaleY()};
    float radius = 44 * canvas.scaleY();
    draw_->AddCircleFilled(ring, radius, Rgba(0, 0, 0, 0.6f));
    // The arc starts at the top and runs clockwise. Its radius of 40 with a 7 wide stroke reaches
    // 43.5, just inside the disc of 44.
    draw_->PathArcTo(ring, radius - 4 * canvas.scaleY(), -kPi / 2, -kPi / 2 + 2 * kPi * std::min(t / length, 1.f), 48);
    draw_->PathStroke(Rgba(paint.r, paint.g, paint.b, 1), 0, 7 * canvas.scaleY());
    std::string digits = std::to_string(left);
    Text(1440, 60, 48, digits, Rgba(1, 1, 1, 1), 0.5f);
    Text(1380, 85 - 17, 34, "Reward in", Rgba(1, 1, 1, 0.9f), 1.f);

    // The shapes need window pixels, whereas Text() scales for itself and takes the unscaled
    // rectangle below. Both come from the rectangle AdVideoTakesPress() tests, so the drawn button
    // and the pressed one coincide.
    engine::Rect close = canvas.ToWindow(CloseButton());
    if (closable) {
        draw_->AddRectFilled({close.x, close.y}, {close.x + close.width, close.y + close.height}, Rgba(0, 0, 0, 0.65f),
                             10 * canvas.scaleY());
        draw_->AddRect({close.x, close.y}, {close.x + close.width, close.y + close.height}, Rgba(1, 1, 1, 0.7f),
                       10 * canvas.scaleY(), 0, 2 * canvas.scaleY());
        engine::Rect b = CloseButton();
        Text(b.x + b.width / 2, b.y + 24, 40, "Close \xC3\x97", Rgba(1, 1, 1, 1), 0.5f);
        Text(b.x + b.width, b.y + b.height + 14, 28, "no reward if closed now", Rgba(1, 1, 1, 0.7f), 1.f);
    }

    // How far the clip has played.
    draw_->AddRectFilled({canvas.x, bottomRight.y - 10 * canvas.scaleY()},
                         {canvas.x + canvas.width * std::min(t / length, 1.f), bottomRight.y},
                         Rgba(paint.r, paint.g, paint.b, 1));
    draw_->PopClipRect();
}

}  // namespace desktop
