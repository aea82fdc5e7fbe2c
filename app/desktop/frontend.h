#pragma once
// The window front-end, one frame at a time: events to the canvas and the virtual axes, the
// engine's frame, the 3D scene and the canvas drawn into a picture the size of the window,
// the sound. The picture is kept until the next frame, so a screenshot taken between frames
// shows what the player sees.
#include <chrono>
#include <memory>
#include <string>

#include "app/desktop/ad_video_painter.h"
#include "app/desktop/canvas_painter.h"
#include "app/desktop/canvas_pointer.h"
#include "app/desktop/frame_scene.h"
#include "app/desktop/input_mapper.h"
#include "app/desktop/render_scale.h"
#include "app/desktop/render_target.h"
#include "app/desktop/scene_renderer.h"
#include "app/desktop/texture_cache.h"
#include "app/desktop/window.h"
#include "app/desktop/window_options.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"

union SDL_Event;

namespace desktop {

class AudioOutput;

// Milliseconds of one frame. Wall time includes waiting for the GL; CPU time is this
// thread's own work (a software GL rasterises on threads of its own).
struct FrameTimes {
    double gameMs = 0;         // the engine's frame
    double rendererMs = 0;     // gathering the scene and issuing the 3D and screen passes
    double rendererCpuMs = 0;
    double uiMs = 0;           // drawing the canvas and handing it to ImGui's renderer
    double uiCpuMs = 0;
    double frameMs = 0;        // from the start of one Draw to the start of the next
    float renderScale = 1;     // share of the screen size the 3D picture was drawn at
};

class Frontend {
public:
    Frontend(engine::Engine& engine, WindowOptions options);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    bool Open(std::string& error);
    // False once the player closed the window.
    bool HandleEvents();
    void Step(float dt);
    void Draw();
    void Show();
    // The last drawn picture.
    engine::TextureImage Capture() const;
    bool SaveScreenshot(const std::string& file, std::string& error) const;
    // Waits for the GPU, so a measurement covers the whole frame.
    void Finish() const;

    const FrameTimes& times() const { return times_; }
    const RenderStats& renderStats() const { return renderer_.stats(); }
    RenderScale& renderScale() { return renderScale_; }
    Canvas canvas() const { return canvas_; }
    CanvasPointer& pointer() { return pointer_; }

private:
    void HandlePointer(const SDL_Event& event);
    void ApplyScreen(const engine::Screen& screen);
    void Layout();

    engine::Engine& engine_;
    WindowOptions options_;
    Window window_;
    SceneRenderer renderer_;
    FrameScene scene_;
    RenderTarget picture_;
    TextureCache uiTextures_;
    CanvasPointer pointer_;
    CanvasPainter painter_;
    AdVideoPainter videoPainter_;
    InputMapper input_;
    std::unique_ptr<AudioOutput> audio_;
    Canvas canvas_;
    int drawableW_ = 0, drawableH_ = 0, windowW_ = 0, windowH_ = 0;
    float mouseX_ = -1, mouseY_ = -1;  // canvas units
    bool open_ = false;
    FrameTimes times_;
    RenderScale renderScale_;
    float followedScale_ = -1;  // the game's setting that renderScale_ was last fixed to
    std::chrono::steady_clock::time_point lastDraw_{};
    std::function<void(const engine::Screen&)> previousResolutionHook_;
};

}  // namespace desktop
