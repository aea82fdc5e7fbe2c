#pragma once
// Draws the built-in video service's playing clip over the whole picture, as the player
// sees an advert: the promoted map or car over its picture, a car drifting through, the
// seconds left until the reward, and after five seconds a close button. While a clip plays
// the pointer reaches only that button.
#include "app/desktop/canvas.h"
#include "engine/ads/local_video_service.h"
#include "engine/core/engine.h"

struct ImDrawList;
struct ImFont;

namespace desktop {

class TextureCache;

// While a clip plays, a press anywhere goes to it: on its close button, once it may be
// closed, the clip ends without reward; elsewhere nothing happens. False when none plays.
bool AdVideoTakesPress(engine::Engine& engine, float x, float y);

class AdVideoPainter {
public:
    // The close button, in canvas units.
    static engine::Rect CloseButton() { return {1560, 40, 320, 90}; }

    void Paint(const engine::LocalVideoService::Playing& clip, bool closable, const Canvas& canvas, ImFont* font,
               TextureCache& textures);

private:
    void Text(float x, float y, float size, const std::string& text, unsigned color, float align = 0);
    void Car(float x, float y, float scale, float yaw, engine::Color paint, float time);

    ImDrawList* draw_ = nullptr;
    ImFont* font_ = nullptr;
    const Canvas* canvas_ = nullptr;
};

}  // namespace desktop
